// The realm's news page: served over HTTP, shown once after the map change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/realm/news_page.h"
#include "tools/realm/tests/record_id.h"

namespace {

TEST(NewsPageTest, TheWindowRequestGoesOutOnceAfterTheMapChangeAndNamesThePage) {
    realm::NewsPage news;
    ASSERT_TRUE(news.IsServing());
    std::vector<std::vector<uint8_t>> sent;
    // The sender captures this by reference, so setting it later makes the same sender report
    // success.
    bool accept = false;
    const realm::NewsPage::Send send = [&](const std::vector<uint8_t>& record) {
        sent.push_back(record);
        return accept;
    };
    // The wait runs from the first tick with the map change, at 1000, so 4999 is still too early
    // and 5000 is due.
    news.Tick(1000, false, send);
    news.Tick(1000, true, send);
    news.Tick(4999, true, send);
    EXPECT_TRUE(sent.empty()) << "shown only a while after the map change";
    news.Tick(5000, true, send);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(news.Sent()) << "a request that could not go out is tried again";
    accept = true;
    // The retry comes on the very next tick, with no new wait of four seconds; the tick at 9000
    // then adds nothing.
    news.Tick(5001, true, send);
    news.Tick(9000, true, send);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(news.Sent());
    const std::vector<uint8_t>& record = sent.back();
    EXPECT_EQ(realm_test::IdOf(record), 1543);
    const std::string bytes(record.begin(), record.end());
    EXPECT_NE(bytes.find(news.Url()), std::string::npos);
    // A search limited to position 0 is a prefix test, which leaves the port open.
    EXPECT_EQ(news.Url().rfind("http://127.0.0.1:", 0), 0u);
}

}  // namespace
