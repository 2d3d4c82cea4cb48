#pragma once

// A cache over a temporary icons folder, a fake fetcher and a clock the test moves.

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/ui/auction/icons/icon_test_support.h"
#include "ui/auction/icons/icon_cache.h"

namespace hubui::auc::test {

class IconCacheFixture : public ::testing::Test {
protected:
    static QString q(const std::string& text) { return QString::fromStdString(text); }

    std::unique_ptr<IconCache> make_cache(IconFetcher* fetcher, lw::IFileSystem* fs = nullptr) {
        auto cache = std::make_unique<IconCache>(folder_, fetcher, clock_.clock(), fs);
        cache->icons_changed = [this] { ++changes_; };
        return cache;
    }
    std::unique_ptr<IconCache> make_cache() { return make_cache(&fetcher_); }

    std::string path_of(const std::string& name) const { return temp_.at("icons/" + name); }
    std::string list_path(const std::string& region) const { return path_of("list-" + region + ".json"); }
    std::string write_file(const std::string& name, const QByteArray& bytes) const {
        return temp_.write("icons/" + name, bytes.toStdString());
    }
    // A list file as the cache writes it.
    void write_list_file(const QString& region, const QByteArray& body, qint64 asked, const QByteArray& tag = {}) {
        QByteArray text = "corvane-icons 1 " + QByteArray::number(asked);
        if (!tag.isEmpty()) text += " " + tag;
        write_file("list-" + region.toStdString() + ".json", text + "\n" + body);
    }
    // A fresh list of the region, made a day ago.
    QByteArray fresh_body(const QString& region, const std::vector<Pair>& pairs) const {
        return list_body(region, clock_.now - 86400, pairs);
    }
    std::string read(const std::string& name) const { return lw::test::TempFolder::read(path_of(name)); }
    bool exists(const std::string& name) const {
        struct stat st {};
        return ::lstat(path_of(name).c_str(), &st) == 0;
    }
    std::vector<std::string> names() const { return lw::test::TempFolder::names_in(temp_.at("icons")); }

    // A cache whose region's list (the given pairs) is on disk, asked for just now: no request
    // for the list goes out.
    std::unique_ptr<IconCache> cache_with_list(const std::vector<Pair>& pairs, const QString& region = "us") {
        write_list_file(region, fresh_body(region, pairs), clock_.now);
        auto cache = make_cache();
        cache->set_region(price_origin(), region.toStdString(), true);
        EXPECT_TRUE(settle(*cache));
        EXPECT_EQ(fetcher_.count(), 0u);
        changes_ = 0;
        return cache;
    }

    lw::test::TempFolder temp_;
    QString folder_ = q(temp_.make_dir("icons"));
    TestClock clock_;
    FakeIconFetcher fetcher_;
    int changes_ = 0;
};

}  // namespace hubui::auc::test
