// The operators' content check: what it prints, what it refuses, and that it
// leaves the user's data alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ContentCheck.h"
#include "data/AppSavedData.h"
#include "data/GetOnlineData.h"
#include "data/NrbfString.h"
#include "data/SessionData.h"
#include "data/StandaloneLoader.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"
#include "support/TricklingAnswer.h"

namespace halden {
namespace {

// Runs the content check on documents from disk and from a loopback server, and looks at its exit
// code, its output and its error text separately. `Check` gathers the three into a `Result`. For
// JSON output the yardstick is `StoredByTheApp`, which sends the same document through the app's
// own loader and reads back the data file it saved. The remaining tests cover refused sources,
// which must print nothing on the output, and the readable report with its list of problems.
std::string Sample() {
    std::ifstream file(std::string(HALDEN_SOURCE_DIR) + "/assets/sample/Get_AllData.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Result {
    int exit = -1;
    std::string out;
    std::string err;
};

// The two streams are kept apart because the tests rely on the split: with `json` set, `out` must
// hold the document alone, and the problems go to `err`.
Result Check(const std::string& source, bool json) {
    std::ostringstream out;
    std::ostringstream err;
    Result result;
    result.exit = ContentCheck::Run(source, json, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

class ContentCheckTest : public ::testing::Test {
  protected:
    // Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // What the app's own loader saves for the document, in a real data file.
    std::string StoredByTheApp(const std::string& document) {
        // A folder of its own, apart from the fixture's `folder`, so the file saved here cannot
        // mix with the documents under check.
        test::TemporaryFolder data;
        platform::DesktopStorage storage(data.Path());
        // Declared before the loader, and therefore destroyed after it, so the storage service
        // stays in place for the loader's whole life.
        const platform::ServicesScope services({nullptr, &storage, nullptr, nullptr});
        StandaloneLoader standalone;
        API::AllDataStruct all;
        EXPECT_TRUE(json::JsonReader().Read(WebRequest::RenameAttributes(document), all));
        standalone.loader.Correct_AllData(std::move(all));
        // The comparison is with the file and not with what is in memory, so the data must be
        // flushed before the file is read.
        standalone.saved.Flush();
        const auto file =
            storage.ReadFile(standalone.saved.dataFullPath, AppSavedData::kMaxFileBytes);
        // A file that is missing or cannot be decoded ends up as an empty string, which a caller
        // has to tell apart from a real result.
        const auto text = file ? NrbfString::Decode(*file) : std::nullopt;
        return text ? std::string(*text) : "";
    }

    test::TemporaryFolder folder;
};

TEST_F(ContentCheckTest, JsonIsExactlyWhatTheLoaderWouldStoreAndNoDataFileIsWritten) {
    // This folder is never created by the test. It is only named as the data home, so finding it
    // at the end would mean the check had written there.
    const std::string home = (folder / "home").string();
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const Result result = Check(Write("doc.json", Sample()), true);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(result.exit, ContentCheck::kAccepted);
    const std::string expected = StoredByTheApp(Sample());
    // Without this, a failed save and an empty output would compare as equal.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(result.out, expected);
    // `rfind` with position 0 can match only at the start, so this is a prefix test: the form
    // address has to be the first field written.
    EXPECT_EQ(result.out.rfind("{\"emailURL\":\"https://www.halden-quenby.example/", 0), 0u);
    EXPECT_NE(result.err.find("Problems ("), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home));
}

TEST_F(ContentCheckTest, AnAddressIsFetchedThroughTheWebRequestHelper) {
    test::LoopbackServer server;
    // One request per connection: the server closes it after the answer, so no worker is left
    // waiting for a second request.
    server.Server().set_keep_alive_max_count(1);
    const std::string document = Sample();
    server.Server().Get("/app/x/Get_AllData.php",
                        [&](const httplib::Request&, httplib::Response& r) {
                            r.set_content(document, "application/json");
                        });
    server.Server().Get("/gone",
                        [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    server.Start();
    const Result fetched = Check(server.Url("/app/x/Get_AllData.php"), true);
    EXPECT_EQ(fetched.exit, ContentCheck::kAccepted);
    EXPECT_EQ(fetched.out, StoredByTheApp(document));
    // An error status is a refusal, and the message must carry the number so that an operator can
    // tell it from an unreadable document.
    const Result gone = Check(server.Url("/gone"), true);
    EXPECT_EQ(gone.exit, ContentCheck::kRefused);
    EXPECT_EQ(gone.out, "");
    EXPECT_NE(gone.err.find("404"), std::string::npos) << gone.err;
}

TEST_F(ContentCheckTest, ATricklingServerIsGivenUpAtTheDeadline) {
    test::LoopbackServer server;
    test::TricklingAnswer trickle;
    trickle.ServeAt(server.Server(), "/slow");
    server.Start();
    // The deadlines are static and shared by everything in the process, so they are copied here
    // and put back right after the check, before any expectation is evaluated.
    const WebRequest::Deadlines kept = WebRequest::deadlines;
    WebRequest::deadlines.document = 1;
    const Result result = Check(server.Url("/slow"), false);
    WebRequest::deadlines = kept;
    EXPECT_EQ(result.exit, ContentCheck::kRefused);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("timed out"), std::string::npos) << result.err;
}

TEST_F(ContentCheckTest, ASchemeInCapitalsIsStillAnAddress) {
    test::LoopbackServer server;
    server.Server().set_keep_alive_max_count(1);
    const std::string document = Sample();
    server.Server().Get("/doc", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(document, "application/json");
    });
    server.Start();
    const std::string url = server.Url("/doc");
    const Result result = Check("HTTP" + url.substr(4), true);
    EXPECT_EQ(result.exit, ContentCheck::kAccepted) << result.err;
    EXPECT_EQ(result.out, StoredByTheApp(document));
}

TEST_F(ContentCheckTest, AnUnreadableSourceIsNamedWithTheReason) {
    const struct {
        std::string source;
        std::string reason;
    } cases[] = {
        {folder.Path().string(), "is a directory"},
        {(folder / "absent.json").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const Result result = Check(c.source, false);
        EXPECT_EQ(result.exit, ContentCheck::kRefused) << c.source;
        EXPECT_NE(result.err.find("cannot read " + c.source + ": "), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        // A source that could not be read must stop there and not go on to be reported as bad JSON
        // as well.
        EXPECT_EQ(result.err.find("not a JSON object"), std::string::npos) << result.err;
    }
}

// The first document is valid JSON and fails only because its form address is empty. The second is
// cut off, and the third wraps a usable object in an array, which is refused since the top level
// has to be an object.
TEST_F(ContentCheckTest, RefusedDocumentsPrintNothingAndSayWhy) {
    const struct {
        std::string name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"noemail.json", R"({"emailURL":"","Notifications":[]})", "emailURL"},
        {"invalid.json", R"({"emailURL":"x",)", "not a JSON object"},
        {"array.json", R"([{"emailURL":"x"}])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        const Result result = Check(Write(c.name, c.text), true);
        EXPECT_EQ(result.exit, ContentCheck::kRefused) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << ": " << result.err;
    }
    const Result missing = Check((folder / "absent.json").string(), false);
    EXPECT_EQ(missing.exit, ContentCheck::kRefused);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

TEST_F(ContentCheckTest, ReportListsTheRecordsAndEveryKindOfProblem) {
    // Nearly every field is wrong in its own way, yet the check accepts the document: such
    // problems are reported, not refused. Single objects stand where lists belong, once each for
    // `awarenessLevel`, an occurrence's `Placemark` and the contacts' `Folder`.
    const std::string document = R"({
      "emailURL": "https://x.example/form",
      "Notifications": [{"id": 3, "title_pt": "Olá", "dia_hora": "ontem"}],
      "WeatherNorthCoast": {"country": {"local": {"awarenessLevel": {
        "@attributes": {"awarenessLevelID": "purple", "awarenessTypeID": "meteor"},
        "awareness": {"@attributes": {"startTime": "2026-12-18T06:00:00", "endTime": "soon"}}}}}},
      "Points_MAP": {"Document": {"Folder": [{"name": "Chuva de Sapos", "Placemark": {
        "name": "Sapos", "Point": {"coordinates": "abc"}}}]}},
      "Contacts": {"Document": {"Folder": {"name": "Bombeiros", "Placemark": [
        {"name": "Quartel", "Point": {"coordinates": "-16.91,32.65,0"}}]}}}
    })";
    const Result result = Check(Write("odd.json", document), false);
    EXPECT_EQ(result.exit, ContentCheck::kAccepted) << result.err;
    const std::string& report = result.out;
    // Kinds are listed with their spaces removed, so "Chuva de Sapos" appears as "ChuvadeSapos".
    // The contacts count is 2 although the document holds one, "Quartel"; the report also names
    // PHARMACIES, which is not in the document.
    for (const char* expected : {
             "Notifications (1)",
             "Olá",
             "Occurrences (1)",
             "ChuvadeSapos",
             "Contacts (2)",
             "Bombeiros  Quartel",
             "PHARMACIES",
             "object instead of array under 'awarenessLevel'",
             "object instead of array under 'Placemark'",
             "object instead of array under 'Folder'",
             "unknown warning kind 'meteor'",
             "unknown warning level 'purple'",
             "unknown occurrence kind 'ChuvadeSapos' (Sapos)",
             "unreadable date 'ontem'",
             "unreadable date 'soon'",
             "(0, 0) point from 'abc' in occurrence (Sapos)",
         }) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
    EXPECT_EQ(report.find("(0, 0) point from '-16.91,32.65'"), std::string::npos);
}

}  // namespace
}  // namespace halden
