// The HTTP helper against a real server on loopback: the decoded GET, the
// form POST on the wire, failures, addresses and images.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "data/API.h"
#include "data/WebRequest.h"
#include "data/json/Field.h"
#include "support/RecordingDevice.h"
#include "support/TestPictures.h"
#include "support/TricklingAnswer.h"

namespace halden {
namespace {

using test::NetworkFixture;

using test::TestPictures;

// Drives WebRequest against an HTTP server on loopback and checks both what the server received
// and which callback ran. A test registers its own routes first, then calls ServeAndStart, which
// adds the common ones and starts listening. Requests are coroutines on the fixture's host and
// advance while RunUntil or RunUntilQuiet runs, so a test starts a request, runs until a callback
// or handler has left its mark, and then looks at the results. A few tests check form building and
// address clean-up without sending anything. Static settings such as the deadlines and the map
// address are shared by all tests, so a test that changes them puts them back.
class WebRequestTest : public NetworkFixture {
  protected:
    void Serve(const std::string& path, int status, std::string body,
               std::string type = "application/json") {
        // The handler captures by value because it runs after Serve has returned, when references
        // to the arguments would dangle.
        server.Server().Get(path, [=](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, type);
        });
    }
    void ServeAndStart() {
        // The text "@attributes" appears twice in this body, once as a key and once inside a
        // value, so that a test can see how far the renaming reaches.
        Serve(
            "/doc", 200,
            R"({"emailURL":"x","HALDEN_Settings":{"appVersion":"2"},"WeatherOuterIsle":{"country":)"
            R"({"@attributes":{"countryNome":"Quenby @attributes"}}}})");
        Serve("/missing", 404, "{}");
        // The body would decode, so a failure here has to come from the status. The next route is
        // the reverse: status 200 with a body that is not JSON.
        Serve("/broken", 500, R"({"emailURL":"x"})");
        Serve("/notjson", 200, "<html>no</html>", "text/html");
        Serve("/png", 200, TestPictures::Png(16, 9), "image/png");
        Serve("/tiny", 200, TestPictures::Png(8, 8), "image/png");
        Serve("/jpeg", 200, TestPictures::Jpeg(20, 10), "image/jpeg");
        server.Server().Post("/form",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 // The raw body is kept next to the decoded parameters because
                                 // those arrive sorted by key and no longer show the order on the
                                 // wire.
                                 posted.push_back(request.body);
                                 postedType = request.get_header_value("Content-Type");
                                 for (const auto& [key, value] : request.params) {
                                     params.emplace_back(key, value);
                                 }
                                 response.set_content("thanks", "text/plain");
                             });
        // Starting comes last, so that every route is in place before the first request.
        server.Start();
    }

    // Counts instead of flags, so that a callback that runs twice, or both callbacks running,
    // shows up in the checks.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        API::AllDataStruct document;
    };
    // Runs one decoded GET to its end. The callbacks write to a local by reference, so the routine
    // must have finished with them before this returns.
    Outcome FetchDocument(const std::string& url) {
        Outcome outcome;
        host.StartCoroutine(WebRequest::Call<API::AllDataStruct>(
            url,
            [&](API::AllDataStruct document) {
                ++outcome.successes;
                outcome.document = std::move(document);
            },
            [&] { ++outcome.failures; }));
        RunUntil([&] { return outcome.successes + outcome.failures > 0; });
        // Running on after the first callback gives a surplus one the chance to arrive and be
        // counted.
        RunUntilQuiet();
        return outcome;
    }

    std::vector<std::string> posted;
    std::string postedType;
    std::vector<std::pair<std::string, std::string>> params;
    test::TricklingAnswer trickle;
};

TEST_F(WebRequestTest, DecodedGetRenamesAttributesAndLogsTheBody) {
    ServeAndStart();
    const Outcome outcome = FetchDocument(server.Url("/doc"));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.document.HALDEN_Settings.appVersion, "2");
    // The value changed along with the key, so the renaming works on the text of the whole body
    // before decoding and not on parsed keys.
    EXPECT_EQ(outcome.document.WeatherOuterIsle.country.dataAttributes.countryNome,
              "Quenby dataAttributes");
    ASSERT_FALSE(logged.empty());
    // The log still holds the original spelling, so the body is logged as received, ahead of the
    // renaming.
    EXPECT_NE(logged.front().find("\"@attributes\""), std::string::npos);
}

TEST_F(WebRequestTest, FailuresTakeOnlyTheFailureCallback) {
    ServeAndStart();
    // A port that was just free: nothing listens there.
    std::string refused;
    {
        // The server lives only in this block. Its address is copied out, and the server is
        // destroyed before the request is made.
        test::LoopbackServer closed;
        closed.Start();
        refused = closed.Url("/doc");
    }
    for (const std::string& url :
         {server.Url("/missing"), server.Url("/broken"), server.Url("/notjson"), refused}) {
        const Outcome outcome = FetchDocument(url);
        EXPECT_EQ(outcome.successes, 0) << url;
        EXPECT_EQ(outcome.failures, 1) << url;
    }
}

// One field for each encoding case: a space with a non-ASCII letter, an empty value, and
// characters that have a meaning of their own in a form body.
struct ThreeFields {
    std::string name;
    std::string empty;
    std::string symbols;

    // The order of this tuple is the order of the fields in the form, and the quoted names become
    // the keys.
    static constexpr auto Fields() {
        return std::tuple{json::Field{"name", &ThreeFields::name},
                          json::Field{"empty", &ThreeFields::empty},
                          json::Field{"symbols", &ThreeFields::symbols}};
    }
};

TEST_F(WebRequestTest, FormPostSendsEveryFieldInOrderUrlEncoded) {
    ServeAndStart();
    const ThreeFields form{"Maria José", "", "a&b=c+d/é"};
    host.StartCoroutine(WebRequest::Call(server.Url("/form"), form));
    RunUntil([&] { return !posted.empty(); });
    RunUntilQuiet();
    // A space becomes "+", so a real plus has to go as %2B or the server would read it as a space.
    // The letter é is two bytes in UTF-8 and gives %C3%A9. An empty field is still sent, as
    // "empty=".
    EXPECT_EQ(posted[0], "name=Maria+Jos%C3%A9&empty=&symbols=a%26b%3Dc%2Bd%2F%C3%A9");
    EXPECT_EQ(postedType, "application/x-www-form-urlencoded; charset=utf-8");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"empty", ""}, {"name", "Maria José"}, {"symbols", "a&b=c+d/é"}};
    EXPECT_EQ(params, expected);  // as the server decoded them (it sorts keys)
}

// Only the kind under test has a short deadline: a request of that kind put
// under another one's would outlast the wait.
TEST_F(WebRequestTest, EachKindOfRequestEndsAtItsOwnDeadline) {
    // This route has to be registered before ServeAndStart, which starts the server.
    trickle.ServeAt(server.Server(), "/trickle");
    ServeAndStart();
    const std::string url = server.Url("/trickle");
    using Start = std::function<engine::Routine(std::function<void()>)>;
    struct Case {
        const char* kind;
        // A pointer to member lets the loop shorten one deadline by name. The document and text
        // cases share the same deadline but go through different overloads of Call.
        double WebRequest::Deadlines::*deadline;
        Start start;
    };
    const Case cases[] = {
        {"document", &WebRequest::Deadlines::document,
         [&](std::function<void()> failed) {
             return WebRequest::Call<API::AllDataStruct>(url, nullptr, failed);
         }},
        {"text", &WebRequest::Deadlines::document,
         [&](std::function<void()> failed) { return WebRequest::Call(url, nullptr, failed); }},
        {"form", &WebRequest::Deadlines::form,
         [&](std::function<void()> failed) {
             return WebRequest::Call(url, ThreeFields{"a", "b", "c"}, nullptr,
                                     [failed](std::string) { failed(); });
         }},
        {"picture", &WebRequest::Deadlines::picture,
         [&](std::function<void()> failed) {
             return WebRequest::LoadImage<>(url, nullptr, [failed](std::string) { failed(); });
         }},
    };
    // The deadlines are static, so the values found here are put back after the loop for the tests
    // that follow.
    const WebRequest::Deadlines kept = WebRequest::deadlines;
    for (const Case& c : cases) {
        // Resetting all three on each round keeps the 0.5 of the previous case from ending the
        // next request.
        WebRequest::deadlines = {600, 600, 600};
        WebRequest::deadlines.*c.deadline = 0.5;
        bool failed = false;
        host.StartCoroutine(c.start([&] { failed = true; }));
        // The limit of 5 lies well above 0.5 and far below 600, so a request governed by the wrong
        // deadline leaves the flag false.
        RunUntil([&] { return failed; }, 5);
        EXPECT_TRUE(failed) << c.kind;
    }
    WebRequest::deadlines = kept;
}

struct WithNumbersAndArrays {
    int count = 3;
    float share = 0.25f;
    std::vector<int> numbers{7, 8};
    // The bytes include a zero and a line break, so code that stops at a terminator or changes
    // line ends would alter them.
    WebRequest::ByteArray video{'\0', 'v', '\r', '\n'};

    static constexpr auto Fields() {
        return std::tuple{json::Field{"count", &WithNumbersAndArrays::count},
                          json::Field{"share", &WithNumbersAndArrays::share},
                          json::Field{"numbers", &WithNumbersAndArrays::numbers},
                          json::Field{"video", &WithNumbersAndArrays::video}};
    }
};

TEST_F(WebRequestTest, FormWithABytePartIsMultipartAndTheRestIsText) {
    test::RecordingDevice device;
    device.productName = "Halden Quenby";
    const platform::ServicesScope withDevice({&http, nullptr, nullptr, &device});
    const std::vector<WebRequest::FormEntry> form = WebRequest::GetForm(WithNumbersAndArrays{});
    // Four fields give five entries, because the array adds one entry per element, each under the
    // key "numbers[]".
    ASSERT_EQ(form.size(), 5u);
    EXPECT_EQ(form[0].value, "3");
    EXPECT_EQ(form[1].value, "0.25");
    EXPECT_EQ(form[2].key, "numbers[]");
    EXPECT_EQ(form[3].key, "numbers[]");
    EXPECT_EQ(form[3].value, "8");
    EXPECT_FALSE(form[0].IsFile());
    ASSERT_TRUE(form[4].IsFile());
    // The length is given explicitly because a string built from the literal alone would be empty,
    // ending at the leading zero byte.
    EXPECT_EQ(form[4].value, std::string("\0v\r\n", 4));
    const DateTime today = DateTime::Now();
    // A date such as 18/12/2026 takes ten characters and the terminator, so 16 is enough.
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", today.Day(), today.Month(), today.Year());
    // The space in the product name turns into an underscore in the file name.
    EXPECT_EQ(form[4].fileName, std::string(date) + "_Halden_Quenby.mp4");
    // The whole log is compared, so one more or one fewer line while the form is built fails the
    // test.
    EXPECT_EQ(logged, (std::vector<std::string>{"value is byte", "Passa Por aqui"}));
    // The entries are written by hand here as key, value, file name and content type. The empty
    // file name makes the first a text part.
    const platform::HttpRequest request = WebRequest::FormRequest(
        "http://x/", {{"a", "1", "", ""},
                      {"file", std::string("\0v\r\n", 4), "18/12/2026_Halden.mp4", "video/mp4"}});
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The boundary after it is left open.
    EXPECT_EQ(request.contentType.rfind("multipart/form-data; boundary=", 0), 0u);
    // The bytes must follow the blank line directly and end in a line break, with no encoding or
    // conversion in between.
    EXPECT_NE(request.body.find("name=\"file\"; filename=\"18/12/2026_Halden.mp4\"\r\n"
                                "Content-Type: video/mp4\r\n\r\n" +
                                std::string("\0v\r\n", 4) + "\r\n"),
              std::string::npos);
}

// A single sprite and a list of them, to cover both the plain key and the one with brackets.
struct WithSprites {
    TextureSprite photo;
    std::vector<TextureSprite> pages;

    static constexpr auto Fields() {
        return std::tuple{json::Field{"photo", &WithSprites::photo},
                          json::Field{"pages", &WithSprites::pages}};
    }
};

TEST_F(WebRequestTest, SpritesGoAsPngFilePartsThatTheServerReceives) {
    test::RecordingDevice device;
    const platform::ServicesScope withDevice({&http, nullptr, nullptr, &device});
    std::vector<std::pair<std::string, httplib::MultipartFormData>> files;
    // The handler copies each received part into a local list, so the checks can run on the test's
    // side after the upload is over.
    server.Server().Post("/upload", [&](const httplib::Request& request, httplib::Response& r) {
        for (const auto& [key, file] : request.files) {
            files.emplace_back(key, file);
        }
        r.set_content("ok", "text/plain");
    });
    ServeAndStart();
    WithSprites form;
    // Decode returns an optional. It is dereferenced unchecked because the picture comes from the
    // test's own encoder.
    form.photo.texture = *Texture2D::Decode(TestPictures::Png(16, 9));
    form.pages = {form.photo, form.photo};
    host.StartCoroutine(WebRequest::Call(server.Url("/upload"), form));
    RunUntil([&] { return !files.empty(); });
    RunUntilQuiet();
    ASSERT_EQ(files.size(), 3u);
    // A multiset, because "pages[]" must arrive twice and a plain set would hide a lost page.
    std::multiset<std::string> keys;
    for (const auto& [key, file] : files) {
        keys.insert(key);
        EXPECT_EQ(file.content_type, "image/png");
        // Only the ending is compared: "_Halden.png" is 11 characters long, and what stands before
        // it is left open.
        EXPECT_EQ(file.filename.substr(file.filename.size() - 11), "_Halden.png");
        const std::optional<Texture2D> back = Texture2D::Decode(file.content);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 16);
        // PNG is lossless, so the pixels must come back exactly as they were.
        EXPECT_EQ(back->rgba, form.photo.texture.rgba);
    }
    EXPECT_EQ(keys, (std::multiset<std::string>{"photo", "pages[]", "pages[]"}));
}

TEST(WebRequestUrlTest, GetGoodUrlKeepsThePieceAfterExactlyTwoSeparators) {
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"a|b|http://x/my pic.png", "http://x/my%20pic.png"},
        {"a|http://x/my pic.png", "a|http://x/my%20pic.png"},
        {"a|b|c|d e", "a|b|c|d%20e"},
        {"http://x/plain", "http://x/plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebRequest::GetGoodUrl(c.url), c.expected) << c.url;
    }
}

TEST_F(WebRequestTest, ImagesDecodeFromPngAndJpegAndAnEightByEightOneCountsAsNotLoaded) {
    ServeAndStart();
    std::vector<std::pair<std::string, std::optional<TextureSprite>>> results;
    // The five loads run side by side and may finish in any order, so each result carries its
    // path. The path is captured by value because the loop variable changes before the callbacks
    // run.
    for (const char* path : {"/png", "/jpeg", "/tiny", "/notjson", "/missing"}) {
        host.StartCoroutine(WebRequest::LoadImage<>(
            server.Url(path),
            [&, path](TextureSprite sprite) { results.emplace_back(path, sprite); },
            [&, path](std::string) { results.emplace_back(path, std::nullopt); }));
    }
    RunUntil([&] { return results.size() == 5; });
    for (const auto& [path, sprite] : results) {
        const std::string name = path;
        if (name == "/png") {
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->texture.width, 16);
            EXPECT_EQ(sprite->texture.height, 9);
            EXPECT_EQ(sprite->texture.rgba[0], 255);  // red, opaque
            EXPECT_EQ(sprite->texture.rgba[3], 255);
            EXPECT_EQ(sprite->pivot, engine::Vector2(0.5f, 0.5f));
            EXPECT_EQ(sprite->pixelsPerUnit, 100);
        } else if (name == "/jpeg") {
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->texture.width, 20);
            // JPEG is lossy, so blue is checked against a threshold, whereas the red of the PNG
            // above is checked exactly.
            EXPECT_GT(sprite->texture.rgba[2], 200);  // blue
        } else {
            // The remaining three fail for different reasons: the 8 by 8 size, a body that is no
            // picture, and status 404.
            EXPECT_FALSE(sprite) << name;
        }
    }
}

TEST_F(WebRequestTest, ImageBatchFailsEmptyAndNullAtOnceAndCallsBackOnceWithTheRest) {
    ServeAndStart();
    std::vector<std::pair<std::string, int>> failed;
    std::vector<std::vector<std::tuple<TextureSprite, int>>> delivered;
    // The int travels with its address and comes back with the sprite or the failure, which tells
    // the caller which entry is meant.
    WebRequest::LoadImagesFromArray<int>(
        host, {{"", 1}, {"NULL", 2}, {server.Url("/png"), 3}},
        [&](std::vector<std::tuple<TextureSprite, int>> sprites) {
            delivered.push_back(std::move(sprites));
        },
        [&](std::string url, int index) { failed.emplace_back(url, index); });
    const std::vector<std::pair<std::string, int>> atOnce = {{"", 1}, {"NULL", 2}};
    // Nothing has run since the call, so these two failures were reported from inside it, while
    // the real address is still pending.
    EXPECT_EQ(failed, atOnce);
    EXPECT_TRUE(delivered.empty());
    RunUntil([&] { return !delivered.empty(); });
    // Further running would bring out a second delivery, which the count below rules out.
    RunUntilQuiet();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_EQ(delivered[0].size(), 1u);
    EXPECT_EQ(std::get<1>(delivered[0][0]), 3);
}

// The template arguments name the values carried with each address, and both callbacks receive
// them in that order.
TEST_F(WebRequestTest, ImageBatchCarriesAnIntAndATextOrTwoInts) {
    ServeAndStart();
    std::vector<std::tuple<TextureSprite, int, std::string>> named;
    std::vector<std::tuple<std::string, int, int>> failedPairs;
    bool pairsDone = false;
    WebRequest::LoadImagesFromArray<int, std::string>(
        host, {{server.Url("/jpeg"), 4, "cover"}},
        [&](std::vector<std::tuple<TextureSprite, int, std::string>> sprites) { named = sprites; },
        nullptr);
    WebRequest::LoadImagesFromArray<int, int>(
        host, {{server.Url("/tiny"), 5, 6}},
        [&](std::vector<std::tuple<TextureSprite, int, int>> sprites) {
            // A batch in which every picture failed still calls back, with an empty list. Hence
            // the separate flag: an empty list could not tell "done" from "not yet".
            EXPECT_TRUE(sprites.empty());
            pairsDone = true;
        },
        [&](std::string url, int a, int b) { failedPairs.emplace_back(url, a, b); });
    RunUntil([&] { return !named.empty() && pairsDone; });
    RunUntilQuiet();
    EXPECT_EQ(std::get<1>(named[0]), 4);
    EXPECT_EQ(std::get<2>(named[0]), "cover");
    ASSERT_EQ(failedPairs.size(), 1u);
    EXPECT_EQ(failedPairs[0], std::make_tuple(server.Url("/tiny"), 5, 6));
}

// Checks the query that the server receives, then the address handed to the failure callback.
TEST_F(WebRequestTest, StaticMapAddressCarriesItsKeysButTheFailureSideNeverTheKey) {
    setenv("HALDEN_MAPS_API_KEY", "secret-key", 1);
    httplib::Params query;
    server.Server().Get("/staticmap", [&](const httplib::Request& request, httplib::Response& r) {
        query = request.params;
        // The 404 forces the failure side, whose address is checked below.
        r.status = 404;
    });
    ServeAndStart();
    // The base address is static and the key is a process-wide environment variable, so both are
    // undone as soon as the request has ended, before any check can leave the test early.
    const std::string saved = WebRequest::staticMapURL;
    WebRequest::staticMapURL = server.Url("/staticmap");
    std::vector<std::string> failures;
    host.StartCoroutine(WebRequest::LoadGoogleMapsScreenshot(
        {32.65f, -16.91f}, 12, 640, 480, 2, nullptr,
        [&](std::string url) { failures.push_back(url); }, "hybrid map"));
    RunUntil([&] { return !failures.empty(); });
    WebRequest::staticMapURL = saved;
    unsetenv("HALDEN_MAPS_API_KEY");
    const httplib::Params expected = {{"center", "32.65,-16.91"}, {"zoom", "12"},
                                      {"size", "640x480"},        {"scale", "2"},
                                      {"maptype", "hybrid map"},  {"key", "secret-key"}};
    // The coordinates must appear in short form, "32.65" and not the longer decimal expansion of
    // the nearest float. The space in the map type has to survive encoding and decoding.
    EXPECT_EQ(query, expected);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].find("secret-key"), std::string::npos) << failures[0];
}

}  // namespace
}  // namespace halden
