/*
 * Checks the wording of one step of a profession plan: its sentence, its skill range, its
 * materials, its cost and where a material comes from. Small builders fill a ProfPlanStep with the
 * fields a case cares about and leave the others at their defaults. Most tests are tables: a loop
 * turns each row into a step or a MaterialRow, calls one text function and compares the whole
 * string, so punctuation and spacing count too. The cases share no state, so rows can be added or
 * moved freely.
 */
#include "planners/professions/texts/prof_step_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace hub {
namespace {

// The two numbers are both int, so swapping them still compiles and only the text goes wrong. With
// cap 150 and min_level 10 the sentence says "skill up to 150" and "character level 10".
ProfPlanStep training(const char* name, const char* source, const char* detail, int cap, int min_level) {
    ProfPlanStep step;
    step.kind = ProfPlanStep::training;
    step.name = name;
    step.source = source;
    step.detail = detail;
    step.cap = cap;
    step.min_level = min_level;
    return step;
}

// The kind is a plain int so that a test can also pass a number no named kind uses, such as 6 or 7
// below. A count left out is 0, which for a tool means that the player already has it.
ProfPlanStep of_kind(int kind, const char* name, std::int64_t count = 0) {
    ProfPlanStep step;
    step.kind = kind;
    step.name = name;
    step.count = count;
    return step;
}

// The step is held as a function, so a row can build it in place with several assignments. The
// char pointers are set from string literals, which live as long as the program.
struct StepCase {
    const char* what;
    std::function<ProfPlanStep()> step;
    const char* profession;
    const char* text;
};

// The profession is more than a word in the training sentence: for a gather step it picks the
// verb. Exactly "Herbalism" gives Pick, "Skinning" gives Skin, and other words give Mine, even
// "herbalism" in lower case. The level sentence starts at min level 2, so the rows with 0 and 1
// end after the skill cap.
TEST(ProfStepText, EveryKind) {
    const StepCase cases[] = {
        {"trainer rank with a level", [] { return training("Journeyman", "trainer", "", 150, 10); }, "Mining",
         "Visit a trainer: learn Journeyman Mining (skill up to 150). Needs character level 10."},
        {"min level 1 has no level sentence", [] { return training("Apprentice", "trainer", "", 75, 1); }, "Mining",
         "Visit a trainer: learn Apprentice Mining (skill up to 75)."},
        {"min level 2 has one", [] { return training("Apprentice", "trainer", "", 75, 2); }, "Mining",
         "Visit a trainer: learn Apprentice Mining (skill up to 75). Needs character level 2."},
        {"an unknown source and a hint read as a trainer",
         [] { return training("Artisan", "", "Ask in a capital city", 300, 35); }, "Enchanting",
         "Visit a trainer: learn Artisan Enchanting (skill up to 300). Needs character level 35."},
        {"book with its name", [] { return training("Expert", "book", "Expert Cookbook", 225, 0); }, "Cooking",
         "Buy and read Expert Cookbook: Expert Cooking (skill up to 225)."},
        {"book without a name", [] { return training("Expert", "book", "", 225, 10); }, "First Aid",
         "Buy and read the book: Expert First Aid (skill up to 225). Needs character level 10."},
        {"quest with its title", [] { return training("Artisan", "quest", "Clamlette Surprise", 300, 35); }, "Cooking",
         "Do the quest \"Clamlette Surprise\": Artisan Cooking (skill up to 300). Needs character level 35."},
        {"quest without a title", [] { return training("Artisan", "quest", "", 300, 0); }, "First Aid",
         "Do the quest for this rank: Artisan First Aid (skill up to 300)."},
        {"source words are exact", [] { return training("Expert", "Book", "Expert Cookbook", 225, 0); }, "Cooking",
         "Visit a trainer: learn Expert Cooking (skill up to 225)."},
        {"recipe from a trainer",
         [] {
             // A recipe step has three sentences, chosen by the source word: "trainer", "vendor"
             // and the one for recipes to find.
             ProfPlanStep step = of_kind(ProfPlanStep::recipe, "Bolt of Silk Cloth");
             step.source = "trainer";
             return step;
         },
         "Tailoring", "Learn the recipe Bolt of Silk Cloth from a trainer."},
        {"recipe from a vendor",
         [] {
             ProfPlanStep step = of_kind(ProfPlanStep::recipe, "Mithril Spurs");
             step.source = "vendor";
             return step;
         },
         "Blacksmithing", "Buy the recipe for Mithril Spurs from a vendor."},
        {"recipe from a vendor with limited stock",
         [] {
             ProfPlanStep step = of_kind(ProfPlanStep::recipe, "Mithril Spurs");
             step.source = "vendor";
             // The flag only adds "(limited stock)" before the full stop. The rest of the vendor
             // sentence must stay the same as in the row above.
             step.limited = true;
             return step;
         },
         "Blacksmithing", "Buy the recipe for Mithril Spurs from a vendor (limited stock)."},
        {"recipe to find",
         [] {
             ProfPlanStep step = of_kind(ProfPlanStep::recipe, "Runecloth Bag");
             // With "drop" the sentence names both enemies and the auction house, since the player
             // has to look for the recipe.
             step.source = "drop";
             return step;
         },
         "Tailoring", "Find the recipe for Runecloth Bag: enemies drop it, and the auction house may have it."},
        {"tool to buy", [] { return of_kind(ProfPlanStep::tool, "Mining Pick", 1); }, "Mining",
         "Get a Mining Pick: the next steps need it in your bags."},
        {"tool to make",
         [] {
             ProfPlanStep step = of_kind(ProfPlanStep::tool, "Blacksmith Hammer", 1);
             // With a count of 1 the tool is still needed, and this flag turns "Get a" into "Make
             // a".
             step.made_by_profession = true;
             return step;
         },
         "Blacksmithing", "Make a Blacksmith Hammer: the next steps need it in your bags."},
        {"tool owned, even one the profession makes",
         [] {
             // A count of 0 has to be tested before made_by_profession. In the other order this
             // row would tell the player to make a hammer that is already in the bags.
             ProfPlanStep step = of_kind(ProfPlanStep::tool, "Blacksmith Hammer", 0);
             step.made_by_profession = true;
             return step;
         },
         "Blacksmithing", "Blacksmith Hammer: you already have it. Keep it in your bags."},
        {"craft", [] { return of_kind(ProfPlanStep::craft, "Bolt of Linen Cloth", 40); }, "Tailoring",
         "Make 40 x Bolt of Linen Cloth."},
        {"craft of one", [] { return of_kind(ProfPlanStep::craft, "Linen Bag", 1); }, "Tailoring",
         "Make 1 x Linen Bag."},
        {"enchant",
         [] {
             ProfPlanStep step = of_kind(ProfPlanStep::craft, "Enchant Bracer - Minor Health", 12);
             // The flag changes the pattern of a craft step from "Make 12 x name" to "Cast name 12
             // times".
             step.enchant = true;
             return step;
         },
         "Enchanting", "Cast Enchant Bracer - Minor Health 12 times."},
        {"enchant once",
         [] {
             // A count of 1 needs the singular "1 time". The plain craft sentence has no such word
             // and reads "1 x" without a special case.
             ProfPlanStep step = of_kind(ProfPlanStep::craft, "Runed Copper Rod", 1);
             step.enchant = true;
             return step;
         },
         "Enchanting", "Cast Runed Copper Rod 1 time."},
        {"herbs with zones",
         [] {
             ProfPlanStep step = of_kind(ProfPlanStep::gather, "Peacebloom", 60);
             // Zone names are joined with commas in the order given, and a note such as "(high
             // level)" is simply part of the name. With an empty list the whole " in ..." part is
             // dropped, as the skinning row shows.
             step.zones = {"Elwynn Forest", "Durotar", "Westfall (high level)"};
             return step;
         },
         "Herbalism", "Pick about 60 x Peacebloom in Elwynn Forest, Durotar, Westfall (high level)."},
        {"skinning without zones", [] { return of_kind(ProfPlanStep::gather, "Light Leather", 75); }, "Skinning",
         "Skin about 75 x Light Leather."},
        {"mining", [] { return of_kind(ProfPlanStep::gather, "Copper Vein", 70); }, "Mining",
         "Mine about 70 x Copper Vein."},
        {"any other profession mines", [] { return of_kind(ProfPlanStep::gather, "Silverleaf", 3); }, "herbalism",
         "Mine about 3 x Silverleaf."},
        {"fishing", [] { return of_kind(ProfPlanStep::fish, "Elwynn Forest", 150); }, "Fishing",
         "Fish about 150 times in Elwynn Forest."},
        {"fishing in any water", [] { return of_kind(ProfPlanStep::fish, "any water", 1); }, "Fishing",
         "Fish about 1 time in any water."},
        {"an unknown kind is its name", [] { return of_kind(6, "Something else", 4); }, "Mining", "Something else"},
    };
    // EXPECT_EQ does not end the test, so one run reports every row that fails, each with its
    // description.
    for (const StepCase& c : cases)
        EXPECT_EQ(step_text(c.step(), c.profession), c.text) << c.what;
}

// One step is changed between the checks, so each line builds on the values set before it. Equal
// ends read "at 75", different ends read "1 - 75".
TEST(ProfStepText, SkillCell) {
    ProfPlanStep step;
    step.from = 75;
    step.to = 75;
    EXPECT_EQ(step_skill_text(step), "at 75");
    step.from = 1;
    EXPECT_EQ(step_skill_text(step), "1 - 75");
    // Negative skills are printed as they are, without being raised to 0.
    step.from = -5;
    step.to = -5;
    EXPECT_EQ(step_skill_text(step), "at -5");
}

TEST(ProfStepText, MaterialList) {
    ProfPlanStep step = of_kind(ProfPlanStep::craft, "Linen Bag", 3);
    // A step without materials gives an empty string, not a word such as "none".
    EXPECT_EQ(material_list_text(step), "");
    // The amounts are printed as stored and not multiplied by the step's count: 9 stays 9 although
    // the step makes 3 bags. The leading number of each entry does not appear in the text, and the
    // last flag adds "(you make these)".
    step.materials = {{2996, "Bolt of Linen Cloth", 9, true}, {2320, "Coarse Thread", 9, false}};
    EXPECT_EQ(material_list_text(step), "9 Bolt of Linen Cloth (you make these), 9 Coarse Thread");
    // Assigning replaces the whole list, so nothing of the two earlier entries may show up in the
    // next text.
    step.materials = {{2589, "Linen Cloth", 1, false}};
    EXPECT_EQ(material_list_text(step), "1 Linen Cloth");
}

struct CostCase {
    int kind;
    // No value and 0 mean different things. For a training, 0 reads "no fee" and no value leaves
    // the cell empty; for a craft, 0 can read "nothing to buy" and no value reads "no price yet".
    std::optional<std::int64_t> cost;
    std::int64_t count;
    bool made;
    // Signed, so that a row can pass -1, which must read like 0.
    int unpriced;
    const char* text;
};

// Amounts are in copper, with 100 copper to a silver and 100 silver to a gold, so 12000 reads "1g
// 20s". For a craft a missing cost wins over the unpriced count: the rows with 0 and 3 unpriced
// give the same text. A cost of 0 reads "nothing to buy" only while nothing is unpriced; with one
// unpriced item it becomes "0c + 1 with no price yet".
TEST(ProfStepText, CostCell) {
    const CostCase cases[] = {
        // Trainings and recipes: a fee, none, or nothing to say.
        {ProfPlanStep::training, 500, 0, false, 0, "5s"},
        {ProfPlanStep::training, 0, 0, false, 0, "no fee"},
        {ProfPlanStep::training, std::nullopt, 0, false, 0, ""},
        {ProfPlanStep::recipe, 2500, 0, false, 0, "25s"},
        {ProfPlanStep::recipe, 0, 0, false, 0, "no fee"},
        {ProfPlanStep::recipe, std::nullopt, 0, false, 0, ""},
        // Tools: only one to buy has a price cell.
        {ProfPlanStep::tool, 18, 1, false, 0, "18c"},
        {ProfPlanStep::tool, std::nullopt, 1, false, 1, "no price yet"},
        {ProfPlanStep::tool, 18, 0, false, 0, ""},
        {ProfPlanStep::tool, std::nullopt, 0, false, 0, ""},
        {ProfPlanStep::tool, 18, 1, true, 0, ""},
        // Crafts.
        {ProfPlanStep::craft, std::nullopt, 10, false, 0, "no price yet"},
        {ProfPlanStep::craft, std::nullopt, 10, false, 3, "no price yet"},
        {ProfPlanStep::craft, 0, 10, false, 0, "nothing to buy"},
        {ProfPlanStep::craft, 0, 10, false, -1, "nothing to buy"},
        {ProfPlanStep::craft, 12000, 10, false, 0, "1g 20s"},
        {ProfPlanStep::craft, 12000, 10, false, 2, "1g 20s + 2 with no price yet"},
        {ProfPlanStep::craft, 0, 10, false, 1, "0c + 1 with no price yet"},
        // Gathering, fishing and unknown kinds have no cost cell.
        {ProfPlanStep::gather, 500, 10, false, 1, ""},
        {ProfPlanStep::fish, 500, 10, false, 1, ""},
        {7, 500, 10, false, 1, ""},
    };
    for (const CostCase& c : cases) {
        // The name is a filler, since no cost text contains it.
        ProfPlanStep step = of_kind(c.kind, "x", c.count);
        step.cost = c.cost;
        step.made_by_profession = c.made;
        step.unpriced = c.unpriced;
        // The rows have no description, so the message lists their inputs. The cost is turned into
        // a string first because it may have no value to print.
        EXPECT_EQ(material_cost_text(step), c.text)
            << "kind " << c.kind << ", cost " << (c.cost ? std::to_string(*c.cost) : "none") << ", count " << c.count
            << ", made " << c.made << ", unpriced " << c.unpriced;
    }
}

// The source word is looked at first and the flags only refine it. "mine" ignores all three flags,
// limited counts only for "vendor", and the other two count only for the auction house text. That
// text is also the fallback for unknown words, including "Vendor" with a capital. When both
// enemies and disenchant are set, disenchant wins.
TEST(ProfStepText, SourceLabel) {
    const struct {
        const char* source;
        bool limited;
        bool enemies;
        bool disenchant;
        const char* text;
    } cases[] = {
        {"mine", true, true, true, "Mine it yourself"},
        {"vendor", false, false, false, "Vendor"},
        {"vendor", true, false, false, "Vendor (limited stock)"},
        {"vendor", false, true, true, "Vendor"},
        {"auction", false, false, false, "Auction house"},
        {"auction", true, false, false, "Auction house"},
        {"auction", false, true, false, "Auction house, or enemies drop it"},
        {"auction", false, false, true, "Auction house, or disenchant"},
        {"auction", false, true, true, "Auction house, or disenchant"},
        {"none", false, false, false, "Auction house"},
        {"none", false, true, false, "Auction house, or enemies drop it"},
        {"Vendor", false, false, false, "Auction house"},
    };
    for (const auto& c : cases) {
        // A new row for each case keeps flags of the case before from leaking in.
        MaterialRow row;
        row.source = c.source;
        row.limited = c.limited;
        row.enemies_drop_it = c.enemies;
        row.disenchant = c.disenchant;
        EXPECT_EQ(material_source_label(row), c.text)
            << c.source << " limited " << c.limited << " enemies " << c.enemies << " disenchant " << c.disenchant;
    }
}

}  // namespace
}  // namespace hub
