// Release lists and the check of a zip against the signed list beside it. Every fixture is
// signed here with a key of the tests' own (tests/install/crypto/ed25519_signer.h); the program's
// built-in key plays no part except in the test of a build without one.

#include "install/release/release_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "install/crypto/hex.h"
#include "install/crypto/sha2.h"
#include "install/release/release_key.h"
#include "tests/install/crypto/ed25519_signer.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// Sixty-four times the letter a, a well-formed digest. The round brackets matter: with braces the
// string would be built from the two characters of code 64 and 'a'.
const std::string digest_a(64, 'a');
// Holds each of the sixteen lower-case hex digits four times, so a parser that refused one of them
// would fail on it.
const std::string digest_0 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// ---------------------------------------------------------------- the grammar

struct ListCase {
    // Names the row in a failure message; it takes no part in the check.
    const char* what;
    std::string text;
    std::string error;  // empty: the list parses
};

// The two lines that open a list, 41 bytes with the default version. Rows that need a broken first
// line write it out by hand.
std::string head(std::string_view version = "1.2.0") {
    return "corvane-release-manifest 1\nversion " + std::string(version) + "\n";
}
// The defaults make a good line, so a row can spoil one field and leave the rest right. Its length
// is 72 bytes plus those of the name and the size: 79 for a.zip with size 10.
std::string file_line(std::string_view name, std::string_view size = "10", std::string_view digest = digest_a) {
    return "file " + std::string(name) + " " + std::string(size) + " " + std::string(digest) + "\n";
}
const std::string not_file_line_3 = "line 3 of the release list is not a file line";

// The error names the first rule broken. The text must end in a line feed, keep to the length
// limit and have at least three lines; then come the first line, the version, every file line in
// turn, and last the search for repeated names.
TEST(ReleaseList, GrammarTable) {
    // 41 bytes of header, 79 of file line and 65,417 of filler make 65,537, one over the limit
    // before the final line feed is added. That line feed is there so the row cannot fail for want
    // of one.
    const std::string long_tail(65'536 - head().size() - file_line("a.zip").size() + 1, 'x');
    // Limits are tested from both sides: names of 200 and 201 characters, versions of 32 and 33,
    // sizes of 15 and 16 digits, and digests of 63 and 65 around the right 64.
    const ListCase cases[] = {
        {"one file", head() + file_line("CorvaneSuite-1.2.0.zip"), ""},
        {"several files", head() + file_line("a.zip") + file_line("b.zip", "0") + file_line("c", "999999999999999"),
         ""},
        {"every name character", head() + file_line("AZaz09._-"), ""},
        {"name of 200", head() + file_line(std::string(200, 'n')), ""},
        {"three dots are a name", head() + file_line("..."), ""},
        {"version of one digit", head("7") + file_line("a"), ""},
        {"version of 32", head(std::string(31, '1') + "2") + file_line("a"), ""},
        {"empty", "", "the release list does not end with a new line"},
        {"no final line feed", head() + "file a.zip 10 " + digest_a, "the release list does not end with a new line"},
        {"too long", head() + file_line("a.zip") + long_tail + "\n", "the release list is too long"},
        {"header only", head(), "the release list is too short"},
        {"one line", "corvane-release-manifest 1\n", "the release list is too short"},
        {"carriage returns", "corvane-release-manifest 1\r\nversion 1.2.0\r\n" + file_line("a.zip"),
         "this is not a Corvane Zovor release list"},
        {"other format number", "corvane-release-manifest 2\nversion 1\n" + file_line("a"),
         "this is not a Corvane Zovor release list"},
        {"empty first line", "\nversion 1\n" + file_line("a"), "this is not a Corvane Zovor release list"},
        {"version with letters", head("1.2.0b") + file_line("a"), "the release list has no plain version"},
        {"version starting with a dot", head(".1") + file_line("a"), "the release list has no plain version"},
        {"version ending with a dot", head("1.") + file_line("a"), "the release list has no plain version"},
        {"version of 33", head(std::string(33, '1')) + file_line("a"), "the release list has no plain version"},
        {"no version", "corvane-release-manifest 1\nversion\n" + file_line("a"),
         "the release list has no plain version"},
        {"two spaces before the version", "corvane-release-manifest 1\nversion  1\n" + file_line("a"),
         "the release list has no plain version"},
        {"trailing space after the version", "corvane-release-manifest 1\nversion 1 \n" + file_line("a"),
         "the release list has no plain version"},
        {"empty second line", "corvane-release-manifest 1\n\n" + file_line("a"),
         "the release list has no plain version"},
        {"leading zero", head() + file_line("a.zip", "012"), not_file_line_3},
        {"size of 16 digits", head() + file_line("a.zip", "1000000000000000"), not_file_line_3},
        {"empty size", head() + file_line("a.zip", ""), not_file_line_3},
        {"negative size", head() + file_line("a.zip", "-1"), not_file_line_3},
        {"upper-case digest", head() + file_line("a.zip", "10", std::string(64, 'A')), not_file_line_3},
        {"digest of 63", head() + file_line("a.zip", "10", std::string(63, 'a')), not_file_line_3},
        {"digest of 65", head() + file_line("a.zip", "10", std::string(65, 'a')), not_file_line_3},
        {"digest with g", head() + file_line("a.zip", "10", std::string(63, 'a') + "g"), not_file_line_3},
        {"name with a space", head() + file_line("a b.zip"), not_file_line_3},
        {"name with a slash", head() + file_line("a/b.zip"), not_file_line_3},
        {"name with a backslash", head() + file_line("a\\b.zip"), not_file_line_3},
        {"name with a colon", head() + file_line("C:a.zip"), not_file_line_3},
        {"name dot", head() + file_line("."), not_file_line_3},
        {"name dot dot", head() + file_line(".."), not_file_line_3},
        {"name of 201", head() + file_line(std::string(201, 'n')), not_file_line_3},
        {"name not ASCII", head() + file_line("caf\xc3\xa9.zip"), not_file_line_3},
        {"tab between fields", head() + "file\ta.zip 10 " + digest_a + "\n", not_file_line_3},
        {"two spaces between fields", head() + "file a.zip  10 " + digest_a + "\n", not_file_line_3},
        {"trailing space", head() + "file a.zip 10 " + digest_a + " \n", not_file_line_3},
        {"carriage return at the end", head() + "file a.zip 10 " + digest_a + "\r\n", not_file_line_3},
        {"five fields", head() + "file a.zip 10 " + digest_a + " x\n", not_file_line_3},
        {"three fields", head() + "file a.zip 10\n", not_file_line_3},
        {"other first word", head() + "File a.zip 10 " + digest_a + "\n", not_file_line_3},
        {"empty line", head() + "\n", not_file_line_3},
        {"empty line later", head() + file_line("a") + "\n" + file_line("b"),
         "line 4 of the release list is not a file line"},
        {"bad line after good ones", head() + file_line("a") + file_line("b") + file_line("c", "01"),
         "line 5 of the release list is not a file line"},
        {"the same name twice", head() + file_line("a.zip") + file_line("a.zip", "11"),
         "the release list names a.zip twice"},
        {"the first repeated name is the one named",
         head() + file_line("a") + file_line("b") + file_line("b") + file_line("a"), "the release list names b twice"},
        // Every line must be well formed before names are compared.
        {"a name twice, then a bad line", head() + file_line("a.zip") + file_line("a.zip") + file_line("c", "01"),
         "line 5 of the release list is not a file line"},
        // Names are compared exactly, as the zip's own name is.
        {"names differing in case", head() + file_line("a.zip") + file_line("A.zip"), ""},
    };
    for (const ListCase& c : cases) {
        ReleaseList list;
        // A value no row contains, so that a parser which stores the version before it finds a
        // later fault is caught.
        list.version = "untouched";
        std::string error;
        const bool ok = parse_release_list(c.text, list, error);
        EXPECT_EQ(ok, c.error.empty()) << c.what;
        // This holds for good rows too: a list that parses must leave the error empty.
        EXPECT_EQ(error, c.error) << c.what;
        if (!ok) {
            // The list is written whole or not at all, so a caller can keep an earlier list when a
            // new one is refused.
            EXPECT_EQ(list, (ReleaseList{"untouched", {}})) << c.what << ": written on failure";
        }
    }
}

// The names are given out of alphabetical order, so a parser that sorted them would fail. The
// first size is the largest the grammar takes, fifteen nines, which does not fit in 32 bits.
TEST(ReleaseList, ParsedFieldsInFileOrder) {
    ReleaseList list;
    std::string error;
    ASSERT_TRUE(parse_release_list(
        head("10.0.25") + file_line("z.zip", "999999999999999", digest_0) + file_line("a.zip", "0", digest_a), list,
        error))
        << error;
    const ReleaseList expected{"10.0.25", {{"z.zip", 999'999'999'999'999u, digest_0}, {"a.zip", 0, digest_a}}};
    EXPECT_EQ(list, expected);
}

// The partner of the "too long" row: here the text has the full 65,536 bytes and every line in it
// is good, so the length alone is tested.
TEST(ReleaseList, ExactlyTheLimitIsNotTooLong) {
    std::string text = head() + file_line("a.zip");
    // Fill with further file lines of the right total length, each with its own name.
    for (int i = 0; text.size() < 65'536 - 200; ++i)
        text += file_line("n" + std::to_string(i));
    // file_line("") is the length of a line without its name, 74 bytes. So the last name gets
    // 65,536 - 65,374 - 74 = 88 letters.
    const std::size_t room = 65'536 - text.size() - file_line("").size();
    text += file_line(std::string(room, 'z'));
    // Guards the arithmetic above: if the format of a line changed and the sum came out wrong, the
    // test would stop here and not pass on a shorter text.
    ASSERT_EQ(text.size(), 65'536u);
    ReleaseList list;
    std::string error;
    EXPECT_TRUE(parse_release_list(text, list, error)) << error;
}

// The path is cut at its last separator, and both kinds count whatever the platform: a\b/c.zip is
// cut at the slash and C:\Users\p\x.zip at the backslash. A path that ends in a separator has an
// empty name.
TEST(ReleaseList, PathPieces) {
    struct PathCase {
        std::string_view path, folder, name;
    };
    const PathCase cases[] = {
        {"/home/p/Downloads/CorvaneSuite-1.2.0.zip", "/home/p/Downloads", "CorvaneSuite-1.2.0.zip"},
        {"C:\\Users\\p\\x.zip", "C:\\Users\\p", "x.zip"},
        {"a\\b/c.zip", "a\\b", "c.zip"},
        {"x.zip", "", "x.zip"},
        {"/x.zip", "", "x.zip"},
        {"dir/", "dir", ""},
        {"", "", ""},
    };
    for (const PathCase& c : cases) {
        // The folder is empty both for "x.zip" and for "/x.zip", so it does not tell the current
        // folder from the root. A caller that builds a path from it has to keep that difference in
        // some other way.
        EXPECT_EQ(folder_of_path(c.path), c.folder) << c.path;
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
    }
    using Pieces = std::vector<std::string_view>;
    // The number of pieces is one more than the number of separators, and empty pieces are kept.
    // So a text that ends in a line feed has an empty last piece, and even an empty text gives one
    // piece.
    EXPECT_EQ(split_lines("", '\n'), (Pieces{""}));
    EXPECT_EQ(split_lines("a", '\n'), (Pieces{"a"}));
    EXPECT_EQ(split_lines("a\n\nb\n", '\n'), (Pieces{"a", "", "b", ""}));
    // The same function splits at any character. Blanks at either end show up as empty pieces and
    // are not trimmed away.
    EXPECT_EQ(split_lines(" a ", ' '), (Pieces{"", "a", ""}));
}

// ---------------------------------------------------------------- the check

// Files in memory, so a test decides what each call sees: a size that stat reports without the
// bytes behind it, a read that fails, bare names in the current folder.
class MemoryFiles final : public IFileSystem {
public:
    // Path to content. Paths are compared as plain text, so the check has to build exactly the
    // names the tests use.
    std::map<std::string, std::string> files;
    std::map<std::string, std::uint64_t> stated_size;  // stat says this instead of the real size
    // Paths that exist and have a size but whose read fails, as a file without read permission
    // would.
    std::vector<std::string> unreadable;
    std::vector<std::string> asked;                          // every path is_file was asked about
    std::vector<std::pair<std::string, std::size_t>> reads;  // every read_prefix: path and limit

    // The calls the check has no need of answer with a failure, so code that came to depend on one
    // of them would show up as a failed test.
    bool is_dir(const std::string&) override { return false; }
    bool is_file(const std::string& path) override {
        // Noted before the answer is known, so files that are not there are listed as well.
        asked.push_back(path);
        return files.count(path) != 0;
    }
    bool exists(const std::string& path) override { return files.count(path) != 0; }
    std::optional<std::vector<std::string>> list(const std::string&) override { return std::nullopt; }
    std::optional<FileStamp> stat(const std::string& path) override {
        const auto it = files.find(path);
        // Looked up before the stated size, so a file that was erased has no size even if one was
        // stated for it.
        if (it == files.end()) return std::nullopt;
        const auto stated = stated_size.find(path);
        // The stated size wins over the real one. This lets a test have a zip of over 512 MiB
        // without the memory for it, or a file that changes between stat and read.
        return FileStamp{stated != stated_size.end() ? stated->second : it->second.size(), 0};
    }
    bool read_text(const std::string&, std::string&) override { return false; }
    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        // Recorded before the read can fail, so an attempt on a missing or unreadable file counts
        // as a read too.
        reads.emplace_back(path, limit);
        const auto it = files.find(path);
        if (it == files.end()) return false;
        for (const std::string& bad : unreadable)
            if (bad == path) return false;
        // Hands out up to one byte more than the limit. That extra byte is how a caller learns
        // that the file is longer: a signature of 65 bytes read with a limit of 64 arrives as 65,
        // not as 64 good ones.
        out = it->second.substr(0, limit + 1);
        return true;
    }
    // Writing, renaming and removing all fail: checking a zip must leave the disk as it was.
    bool write_file(const std::string&, std::string_view) override { return false; }
    bool rename(const std::string&, const std::string&) override { return false; }
    bool remove(const std::string&) override { return false; }
    bool remove_all(const std::string&) override { return false; }
    bool make_dirs(const std::string&) override { return false; }
    bool write_new_file(const std::string&, std::string_view) override { return false; }
    // No links in memory: every path is its own target.
    std::optional<std::string> resolve_links(const std::string& path) override { return path; }
};

// A fixed seed gives the same key pair in every run, so the signatures are the same each time as
// well.
const std::vector<std::uint8_t> seed(32, 7);
// Globals of one source file are built in the order they are written, so the seed must stay above
// this line and the span below it.
const test::Ed25519TestKey test_key = test::ed25519_test_key(seed);
// A view into test_key, not a copy; it stays valid because that object lives until the program
// ends.
const std::span<const std::uint8_t> key{test_key.public_key};

// The check compares the size and the digest and does not open the archive, so short text will do.
// It contains no NUL byte, which would end the string early.
const std::string zip_bytes = "PK\x05\x06 a stand-in for the zip's bytes";
// Must be the name that list_for puts on the list, since names are compared letter for letter.
const std::string zip_name = "CorvaneSuite-1.2.0.zip";
const std::string folder = "/dl";
const std::string zip_path = folder + "/" + zip_name;
const std::string list_path = folder + "/corvane-release-manifest.txt";
const std::string signature_path = folder + "/corvane-release-manifest.txt.sig";

// to_hex gives lower-case digits, the one form the list's grammar takes.
std::string digest_of(std::string_view bytes) { return to_hex(sha256_of(bytes)); }

// The zip under test is the second entry, after one of another version, so a check that looked at
// the first line alone would refuse a good release.
std::string list_for(std::string_view bytes, std::string_view name = zip_name) {
    return head() + file_line("CorvaneSuite-1.1.0.zip", "5", digest_0) +
           file_line(name, std::to_string(bytes.size()), digest_of(bytes));
}

// The signature file holds the 64 raw bytes of an Ed25519 signature, not their hex text. They may
// include NUL, so the string is built with an explicit length.
std::string sign(std::string_view list) {
    const test::Ed25519Signature signature = test::ed25519_sign(test_key, byte_span(list));
    return std::string(reinterpret_cast<const char*>(signature.data()), signature.size());
}

// Changes the list and signs it again. The signature then holds, so the case gets past that step
// to the one it is about: the grammar, the name, the size or the digest.
void resign(MemoryFiles& fs, const std::string& text) {
    fs.files[list_path] = text;
    fs.files[signature_path] = sign(text);
}

// A zip with its list and a good signature beside it, as a release is published.
MemoryFiles published(const std::string& list = list_for(zip_bytes)) {
    MemoryFiles fs;
    fs.files[zip_path] = zip_bytes;
    fs.files[list_path] = list;
    fs.files[signature_path] = sign(list);
    return fs;
}

const std::string signed_message =
    "Signed by Corvane Zovor (Brennick Zorarora LLC): this zip is on its release list for 1.2.0, unchanged.";
const std::string no_list_message =
    "There is no signed Corvane Zovor release list beside this zip, so Corvane Hub cannot confirm who made it.";
const std::string no_key_message =
    "This copy of Corvane Hub has no Corvane Zovor release key built in, so it cannot confirm who made the zip.";

// Goes through both forms of the check: one reads the zip from disk, the other is handed bytes the
// caller already has. For an unchanged file they must agree in kind, message and version.
TEST(ReleaseList, SignedListedAndUnchanged) {
    MemoryFiles fs = published();
    const ReleaseCheck expected{0, signed_message, "1.2.0"};
    EXPECT_EQ(check_release_zip(fs, zip_path, key), expected);
    EXPECT_EQ(check_release_zip(fs, zip_path, zip_bytes, key), expected);
}

struct CheckCase {
    const char* what;
    std::function<void(MemoryFiles&)> change;  // made to a published release
    // 0 is a zip confirmed by the list, 1 one that cannot be confirmed either way, and 2 one that
    // is refused because something beside it or in it is wrong.
    std::int32_t kind;
    std::string message;
};

// A function and not a table inside one test, because the test without a key goes through the same
// cases. The rows follow the order in which the check works, from finding the two files to
// comparing the digest.
std::vector<CheckCase> check_cases() {
    // The lambdas that need this list capture a copy, since they are called after this function
    // has returned. Byte 71, which one row changes, is the first digit of the first digest: 41
    // bytes of header and 30 of "file CorvaneSuite-1.1.0.zip 5 " come before it. The digit goes
    // from 0 to f, so the grammar still holds.
    const std::string list = list_for(zip_bytes);
    return {
        {"neither file", [](MemoryFiles& fs) { fs.files.erase(list_path), fs.files.erase(signature_path); }, 1,
         no_list_message},
        {"no signature", [](MemoryFiles& fs) { fs.files.erase(signature_path); }, 2,
         "The release list or its signature is missing from beside the zip."},
        {"no list", [](MemoryFiles& fs) { fs.files.erase(list_path); }, 2,
         "The release list or its signature is missing from beside the zip."},
        {"list unreadable", [](MemoryFiles& fs) { fs.unreadable.push_back(list_path); }, 2,
         "The release list beside the zip could not be read, or is too long."},
        {"list too long", [list](MemoryFiles& fs) { resign(fs, list + std::string(65'536 - list.size() + 1, 'x')); }, 2,
         "The release list beside the zip could not be read, or is too long."},
        {"signature of 63", [](MemoryFiles& fs) { fs.files[signature_path].pop_back(); }, 2,
         "The release list's signature is not a Corvane Zovor signature."},
        {"signature of 65", [](MemoryFiles& fs) { fs.files[signature_path] += '\0'; }, 2,
         "The release list's signature is not a Corvane Zovor signature."},
        {"signature unreadable", [](MemoryFiles& fs) { fs.unreadable.push_back(signature_path); }, 2,
         "The release list's signature is not a Corvane Zovor signature."},
        {"a bit of the signature flipped", [](MemoryFiles& fs) { fs.files[signature_path][40] ^= 1; }, 2,
         "The release list's signature does not match. This zip may not have come from Corvane Zovor."},
        // Still a well-formed list, but not the one that was signed.
        {"a byte of the list changed", [](MemoryFiles& fs) { fs.files[list_path].replace(71, 1, "f"); }, 2,
         "The release list's signature does not match. This zip may not have come from Corvane Zovor."},
        {"signed by another key",
         [list](MemoryFiles& fs) {
             // The signature has the right length and is valid for this very list; just the key
             // differs. A check that looked at the form of the signature alone would let it
             // through.
             const test::Ed25519TestKey other = test::ed25519_test_key(std::vector<std::uint8_t>(32, 8));
             const auto signature = test::ed25519_sign(other, byte_span(list));
             fs.files[signature_path] = std::string(signature.begin(), signature.end());
         },
         2, "The release list's signature does not match. This zip may not have come from Corvane Zovor."},
        {"signed list with carriage returns",
         [](MemoryFiles& fs) { resign(fs, "corvane-release-manifest 1\r\nversion 1\r\n" + file_line(zip_name)); }, 2,
         "The release list is damaged: this is not a Corvane Zovor release list."},
        {"signed list with a bad line", [](MemoryFiles& fs) { resign(fs, head() + file_line(zip_name, "012")); }, 2,
         "The release list is damaged: line 3 of the release list is not a file line."},
        {"zip renamed after download",
         [](MemoryFiles& fs) { resign(fs, list_for(zip_bytes, "corvanesuite-1.2.0.zip")); }, 2,
         "This zip (CorvaneSuite-1.2.0.zip) is not on the signed release list beside it."},
        {"zip not listed", [](MemoryFiles& fs) { resign(fs, head() + file_line("Other.zip")); }, 2,
         "This zip (CorvaneSuite-1.2.0.zip) is not on the signed release list beside it."},
        {"zip cut short", [](MemoryFiles& fs) { fs.files[zip_path].pop_back(); }, 2,
         "This zip is not the size the signed release list says. It was changed or is incomplete."},
        {"zip grown", [](MemoryFiles& fs) { fs.files[zip_path] += 'x'; }, 2,
         "This zip is not the size the signed release list says. It was changed or is incomplete."},
        {"zip gone", [](MemoryFiles& fs) { fs.files.erase(zip_path); }, 2,
         "This zip is not the size the signed release list says. It was changed or is incomplete."},
        {"zip over the cap",
         [](MemoryFiles& fs) {
             // The list has to state the large size as well. Otherwise the difference from the
             // listed size would be found first and the cap would not be reached.
             const std::string big = head() + file_line(zip_name, "536870913", digest_a);
             fs.files[list_path] = big;
             fs.files[signature_path] = sign(big);
             // 536,870,913 is one byte more than 512 MiB. Just the stated size is changed, and the
             // content in memory stays short.
             fs.stated_size[zip_path] = 536'870'913;
         },
         2, "This zip is larger than a Corvane Zovor zip should be."},
        {"zip unreadable", [](MemoryFiles& fs) { fs.unreadable.push_back(zip_path); }, 2,
         "This zip could not be read to check it."},
        // The file grew between stat and read: the read sees more than the listed size.
        {"zip longer than stat said",
         [](MemoryFiles& fs) {
             // stat repeats the listed size, so the size step passes. The read then returns one
             // byte more than its limit, which is the one sign that the file has grown.
             fs.files[zip_path] += 'x';
             fs.stated_size[zip_path] = zip_bytes.size();
         },
         2, "This zip could not be read to check it."},
        {"zip changed, same size", [](MemoryFiles& fs) { fs.files[zip_path][3] ^= 0x20; }, 2,
         "This zip does not match the signed release list. It was changed after Corvane Zovor made it."},
        {"published release", [](MemoryFiles&) {}, 0, signed_message},
    };
}

TEST(ReleaseList, CheckTable) {
    for (const CheckCase& c : check_cases()) {
        // Each case starts from a good release, so one case's damage does not reach the next.
        MemoryFiles fs = published();
        c.change(fs);
        const ReleaseCheck check = check_release_zip(fs, zip_path, key);
        EXPECT_EQ(check.kind, c.kind) << c.what;
        EXPECT_EQ(check.message, c.message) << c.what;
        // The version is given for a confirmed zip alone. It stays empty even when the list was
        // signed and parsed and the fault was found later, in the zip.
        EXPECT_EQ(check.version, c.kind == 0 ? "1.2.0" : "") << c.what;
    }
}

// The caller's own bytes are what is hashed: a file changed on disk after the caller read it does
// not matter, and bytes changed in the caller's hands are refused.
TEST(ReleaseList, CheckOfBytesInHand) {
    MemoryFiles fs = published();
    // Both the size and the content on disk are now wrong, yet the answer is 0: with bytes in
    // hand, neither is taken from the file.
    fs.files[zip_path] = "swapped on disk";
    EXPECT_EQ(check_release_zip(fs, zip_path, zip_bytes, key).kind, 0);

    std::string changed = zip_bytes;
    // One bit changes and the length does not, so the size step passes and the digest has to find
    // it.
    changed[0] ^= 1;
    EXPECT_EQ(check_release_zip(fs, zip_path, changed, key).message,
              "This zip does not match the signed release list. It was changed after Corvane Zovor made it.");
    // One byte short: the size step answers before the digest is compared, as it does for a file
    // on disk.
    EXPECT_EQ(check_release_zip(fs, zip_path, zip_bytes.substr(1), key).message,
              "This zip is not the size the signed release list says. It was changed or is incomplete.");
}

// Without a key there is nothing to check against: every case of the table, refused or signed
// with one, is a zip that cannot be confirmed, and nothing but the two names beside it is looked at.
TEST(ReleaseList, WithoutKey) {
    // One byte less than a key of 32, and the vector below has one byte more. A key of the wrong
    // length must count as no key and not lead to a failed signature, which would blame the zip.
    const std::vector<std::uint8_t> short_key(test_key.public_key.begin(), test_key.public_key.end() - 1);
    const std::vector<std::uint8_t> long_key = [] {
        std::vector<std::uint8_t> bytes(test_key.public_key.begin(), test_key.public_key.end());
        bytes.push_back(0);
        return bytes;
    }();
    for (const CheckCase& c : check_cases()) {
        // The empty, the short and the long key have to give the same result. The spans point into
        // the two vectors above, which outlive the loop.
        for (std::span<const std::uint8_t> no_key :
             {std::span<const std::uint8_t>(), std::span(short_key), std::span(long_key)}) {
            MemoryFiles fs = published();
            c.change(fs);
            // The message depends on this alone. If both files are missing it says there is no
            // list; if even one of them is there, it says that this build has no key.
            const bool neither = fs.files.count(list_path) == 0 && fs.files.count(signature_path) == 0;
            // The kind is 1 in every case, even for zips the table refuses with 2: without a key
            // none of those faults can be relied on.
            const ReleaseCheck expected{1, neither ? no_list_message : no_key_message, ""};
            EXPECT_EQ(check_release_zip(fs, zip_path, no_key), expected) << c.what << ", key of " << no_key.size();
            EXPECT_EQ(check_release_zip(fs, zip_path, zip_bytes, no_key), expected) << c.what;
            // Looked at after both calls, so it covers the two forms of the check together.
            EXPECT_EQ(fs.reads, (std::vector<std::pair<std::string, std::size_t>>{})) << c.what;
        }
    }
}

// Where two faults meet, the earlier step decides: the parser only sees signed text, and a zip is
// read only after its name and size were found on the list.
TEST(ReleaseList, FirstFaultDecides) {
    // Each row has two faults, and the message must be that of the step that comes first. Together
    // they fix this order: read the list, length of the signature, signature, grammar, name, size,
    // cap, read the zip, digest.
    const CheckCase cases[] = {
        {"list unreadable, signature short",
         [](MemoryFiles& fs) {
             fs.unreadable.push_back(list_path);
             fs.files[signature_path].pop_back();
         },
         2, "The release list beside the zip could not be read, or is too long."},
        {"signature short, list damaged",
         [](MemoryFiles& fs) {
             fs.files[signature_path].pop_back();
             // Not signed again on purpose. If the parser saw the text before the signature was
             // judged, the message would be about a damaged list.
             fs.files[list_path] = "not a list";
         },
         2, "The release list's signature is not a Corvane Zovor signature."},
        {"list damaged after signing",
         [](MemoryFiles& fs) { fs.files[list_path] = "corvane-release-manifest 1\r\nversion 1\r\n"; }, 2,
         "The release list's signature does not match. This zip may not have come from Corvane Zovor."},
        {"zip not listed and cut short",
         [](MemoryFiles& fs) {
             // The new list is signed properly, so the check gets as far as looking for the name
             // and stops there, before the size matters.
             resign(fs, head() + file_line("Other.zip"));
             fs.files[zip_path].pop_back();
         },
         2, "This zip (CorvaneSuite-1.2.0.zip) is not on the signed release list beside it."},
        {"size differs and over the cap",
         [](MemoryFiles& fs) {
             resign(fs, head() + file_line(zip_name, "536870913", digest_a));
             // One byte more than the list says, and both numbers are over the cap. The message
             // about the size shows that the comparison with the list comes first.
             fs.stated_size[zip_path] = 536'870'914;
         },
         2, "This zip is not the size the signed release list says. It was changed or is incomplete."},
        {"over the cap and unreadable",
         [](MemoryFiles& fs) {
             resign(fs, head() + file_line(zip_name, "536870913", digest_a));
             fs.stated_size[zip_path] = 536'870'913;
             // The size agrees with the list, so the cap is reached. Its message, and not the one
             // about reading, shows that the zip is refused before it is opened.
             fs.unreadable.push_back(zip_path);
         },
         2, "This zip is larger than a Corvane Zovor zip should be."},
        {"unreadable and changed",
         [](MemoryFiles& fs) {
             // The digest would not match either, but without the bytes there is no digest to
             // compare.
             fs.files[zip_path][0] ^= 1;
             fs.unreadable.push_back(zip_path);
         },
         2, "This zip could not be read to check it."},
    };
    for (const CheckCase& c : cases) {
        MemoryFiles fs = published();
        c.change(fs);
        const ReleaseCheck check = check_release_zip(fs, zip_path, key);
        // Compares the whole result, so a refused zip must also come back with an empty version.
        EXPECT_EQ(check, (ReleaseCheck{c.kind, c.message, ""})) << c.what;
    }
}

// The list is read with a limit of 65,536 bytes, the signature with 64 and the zip with its listed
// size, once each and in that order; a zip refused before then is never read.
TEST(ReleaseList, ReadsAreBounded) {
    using Reads = std::vector<std::pair<std::string, std::size_t>>;
    MemoryFiles fs = published();
    ASSERT_EQ(check_release_zip(fs, zip_path, key).kind, 0);
    // The limit for the zip is the size from the signed list, so the amount read is bounded even
    // if the file grows in the meantime.
    EXPECT_EQ(fs.reads, (Reads{{list_path, 65'536}, {signature_path, 64}, {zip_path, zip_bytes.size()}}));

    // Bytes in hand are hashed as they are: the zip on disk is not read again.
    fs.reads.clear();
    ASSERT_EQ(check_release_zip(fs, zip_path, zip_bytes, key).kind, 0);
    // The list and the signature are read again at each call; nothing is kept from the check
    // before.
    EXPECT_EQ(fs.reads, (Reads{{list_path, 65'536}, {signature_path, 64}}));

    // Assigning a new release also empties the record of reads, so the next comparison starts from
    // nothing.
    fs = published();
    fs.files[signature_path][0] ^= 1;
    ASSERT_EQ(check_release_zip(fs, zip_path, key).kind, 2);
    // A signature that does not match ends the check: the zip stays unread, as its listed size
    // cannot be relied on.
    EXPECT_EQ(fs.reads, (Reads{{list_path, 65'536}, {signature_path, 64}}));

    fs = published();
    resign(fs, head() + file_line(zip_name, "536870913", digest_a));
    fs.stated_size[zip_path] = 536'870'913;
    ASSERT_EQ(check_release_zip(fs, zip_path, key).kind, 2);
    // The two reads are those of the list and the signature, which have to come first because the
    // listed size is found there.
    EXPECT_EQ(fs.reads.size(), 2u) << "a zip over the cap must not be read";
}

TEST(ReleaseList, ReleaseKeyText) {
    // The text form of a key is 64 hex digits for its 32 bytes.
    const std::string good = to_hex(test_key.public_key);
    std::string upper = good;
    // The cast to unsigned char is needed because toupper is undefined for a negative char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(decode_release_key(good),
              std::vector<std::uint8_t>(test_key.public_key.begin(), test_key.public_key.end()));
    // Either letter case will do for the key, unlike the digests in a release list, which must be
    // in lower case.
    EXPECT_EQ(decode_release_key(upper), decode_release_key(good));
    EXPECT_TRUE(decode_release_key("").empty());
    EXPECT_TRUE(decode_release_key(good.substr(1)).empty());        // odd length
    EXPECT_TRUE(decode_release_key(good.substr(2)).empty());        // 31 bytes
    EXPECT_TRUE(decode_release_key(good + "00").empty());           // 33 bytes
    // One digit is taken off before the g goes on, so the length is right and the bad digit is the
    // only fault.
    EXPECT_TRUE(decode_release_key(good.substr(1) + "g").empty());  // not a digit
    EXPECT_TRUE(decode_release_key(std::string(64, '0')).empty());  // a placeholder
}

// The built-in key is the one used; a default build has none, so every zip with a list beside it
// is one that cannot be confirmed.
TEST(ReleaseList, BuiltInKey) {
    MemoryFiles fs = published();
    const std::vector<std::uint8_t> built_in = built_in_release_key();
    // Compares the short form with the full one and does not expect a fixed answer, so the test
    // holds with or without a key built in.
    EXPECT_EQ(verify_suite_zip(fs, zip_path), check_release_zip(fs, zip_path, built_in));
    EXPECT_EQ(verify_suite_zip(fs, zip_path, zip_bytes), check_release_zip(fs, zip_path, zip_bytes, built_in));
    // Both files are beside the zip here, so the message has to be the one about the missing key
    // and not the one about the missing list.
    if (built_in_release_key_text().empty()) {
        EXPECT_EQ(verify_suite_zip(fs, zip_path), (ReleaseCheck{1, no_key_message, ""}));
    }
}

// The folder is joined to the two names with a slash, even after a Windows path. A bare name looks
// in the current folder without a leading slash, and "/x.zip" keeps to the root although its
// folder piece is empty.
TEST(ReleaseList, WhereTheListIsLookedFor) {
    struct WhereCase {
        std::string zip_path, list_path, signature_path;
    };
    const WhereCase cases[] = {
        {"/dl/x.zip", "/dl/corvane-release-manifest.txt", "/dl/corvane-release-manifest.txt.sig"},
        {"x.zip", "corvane-release-manifest.txt", "corvane-release-manifest.txt.sig"},
        {"/x.zip", "/corvane-release-manifest.txt", "/corvane-release-manifest.txt.sig"},
        {"C:\\dl\\x.zip", "C:\\dl/corvane-release-manifest.txt", "C:\\dl/corvane-release-manifest.txt.sig"},
    };
    for (const WhereCase& c : cases) {
        // Nothing exists in it, so the check ends once it has asked. Both names must be asked
        // about even though the first is missing: whether one or both are absent changes the
        // answer.
        MemoryFiles fs;
        check_release_zip(fs, c.zip_path, key);
        EXPECT_EQ(fs.asked, (std::vector<std::string>{c.list_path, c.signature_path})) << c.zip_path;
    }
}

// Once through the real file system, as a downloaded release lies in a folder.
TEST(ReleaseList, RealFilesSignedAndChanged) {
    // Repeats the main cases on disk, because MemoryFiles has its own idea of stat and read_prefix
    // and the real ones have to agree with it.
    test::TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    const std::string list = list_for(zip_bytes);
    const std::string zip = temp.write(zip_name, zip_bytes);
    temp.write("corvane-release-manifest.txt", list);
    temp.write("corvane-release-manifest.txt.sig", sign(list));
    EXPECT_EQ(check_release_zip(*fs, zip, key), (ReleaseCheck{0, signed_message, "1.2.0"}));

    // Just the last letter differs, s to z. The length is the same, so the digest is what finds
    // the change.
    temp.write(zip_name, "PK\x05\x06 a stand-in for the zip's bytez");
    EXPECT_EQ(check_release_zip(*fs, zip, key).message,
              "This zip does not match the signed release list. It was changed after Corvane Zovor made it.");

    // A zip far over the cap is refused by its size alone, never read.
    const std::string big = head() + file_line(zip_name, "536870913", digest_a);
    // The list and its signature are replaced together, as the old signature would not fit the new
    // text.
    temp.write("corvane-release-manifest.txt", big);
    temp.write("corvane-release-manifest.txt.sig", sign(big));
    // truncate also makes a file longer: the added part reads as zeros and nothing has to be
    // written for it. The file then has exactly the listed size, so the cap is what refuses it.
    ASSERT_EQ(::truncate(zip.c_str(), 536'870'913), 0);
    EXPECT_EQ(check_release_zip(*fs, zip, key).message, "This zip is larger than a Corvane Zovor zip should be.");
}

}  // namespace
}  // namespace lw
