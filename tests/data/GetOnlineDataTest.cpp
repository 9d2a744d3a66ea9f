// The content loader and the emergency form against a real server on
// loopback, with the persisted state in a temporary folder.
#include <condition_variable>
#include <fstream>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "data/AppSavedData.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/MissingReferenceError.h"
#include "platform/DesktopStorage.h"
#include "support/RecordingDevice.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

using test::NetworkFixture;

// Runs a GetOnlineData component in a stepped scene against a loopback HTTP server and checks what
// ends up in AppSavedData, SessionData and the stored file. The fixture creates and wires the
// three components; a test registers its routes, starts the server, and then Load or a direct call
// sends the request and steps frames until an answer has been handled. The callback counters and
// logged lines, shared by helpers and test bodies, show how a load ended. Failure tests save a
// known earlier state first and compare memory and file with it afterwards. Two tests without the
// fixture cover missing references and form addresses.
std::string SampleDocument() {
    std::ifstream file(std::string(HALDEN_SOURCE_DIR) + "/assets/sample/Get_AllData.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GetOnlineDataTest : public NetworkFixture {
  protected:
    // The body runs after all members are built, so the storage scope is already in place when
    // AppSavedData is added. The loader's two references are wired by hand here; the wiring test
    // at the end shows the error that a missing one raises.
    explicit GetOnlineDataTest(platform::CurlHttp::Limits limits = {}) : NetworkFixture(limits) {
        engine::Node& state = scene.Root().CreateChild("state");
        saved = &state.AddComponent<AppSavedData>();
        session = &state.AddComponent<SessionData>();
        loader = &scene.Root().CreateChild("loader").AddComponent<GetOnlineData>();
        loader->appSavedData = saved;
        loader->sessionData = session;
    }
    // Wakes handlers still parked in ServeHeld or a stalled provider. This must happen here,
    // because the mutex and condition variable they wait on are destroyed right after this body,
    // before the base class and its server.
    ~GetOnlineDataTest() override { Release(); }

    void Serve(std::string body, int status = 200) {
        // The handler outlives this call, so it keeps its own copies of body and status.
        server.Server().Get(kPath,
                            [body, status](const httplib::Request&, httplib::Response& response) {
                                response.status = status;
                                response.set_content(body, "application/json");
                            });
    }
    // A handler that holds its answer until Release.
    void ServeHeld(const std::string& path, std::string body) {
        server.Server().Get(path,
                            [this, body](const httplib::Request&, httplib::Response& response) {
                                std::unique_lock lock(heldMutex);
                                // The predicate is tested before sleeping, so a Release that comes
                                // ahead of the request is not lost. The flag is never set back,
                                // and later held requests answer at once.
                                heldCondition.wait(lock, [this] { return released; });
                                response.set_content(body, "application/json");
                            });
    }
    void Release() {
        {
            std::lock_guard lock(heldMutex);
            // Set under the mutex that the waiters use for their check; otherwise a handler could
            // test the flag, miss the change and then sleep through the notification. Calling
            // Release twice, from a test and then from the destructor, does no harm.
            released = true;
        }
        heldCondition.notify_all();
    }

    // Runs one load to its end (from the served document unless an address
    // was set); counts the callbacks.
    void Load() {
        // An address set by the test wins. The one filled in here stays on the loader, so a second
        // Load in the same test goes to the same place unless the test changes it.
        if (loader->allDataURL.empty()) {
            loader->allDataURL = server.Url(kPath);
        }
        loader->GetAlldata([this] { ++successes; }, [this] { ++failures; });
        // The counters are not reset here: a test that loads more than once must zero them first,
        // or this wait ends immediately. The quiet frames that follow give a wrongly repeated
        // callback the chance to be counted.
        RunUntil([this] { return successes + failures > 0; });
        RunUntilQuiet();
    }
    std::string StoredFile() const {
        // The flush comes before the read, so the file is compared after the saves asked for so
        // far. A file that cannot be read gives an empty string, which is why a test for non-empty
        // text also proves that the file exists.
        saved->Flush();
        return storage.ReadFile(saved->dataFullPath, AppSavedData::kMaxFileBytes).value_or("");
    }
    // Yesterday's data, saved: what a failed load must leave in place.
    void StoreYesterday() {
        saved->emailURL = "https://yesterday.example/form";
        // The list sizes 3, 2 and 1 differ from each other, and the 2 events and 1 notification
        // also differ from the sample's 15 and 4, so data from a refused document would show in
        // the counts.
        saved->contacts.resize(3);
        saved->contacts[0].contactName = "Bombeiros de ontem";
        saved->mapEvents.resize(2);
        saved->notifications.resize(1);
        saved->notifications[0].id = 7;
        saved->SaveData();
    }
    void ExpectYesterdayKept(const std::string& fileBefore) {
        EXPECT_EQ(saved->emailURL, "https://yesterday.example/form");
        // The size is asserted before the element is read. A failed ASSERT leaves only this
        // helper; the calling test carries on.
        ASSERT_EQ(saved->contacts.size(), 3u);
        EXPECT_EQ(saved->contacts[0].contactName, "Bombeiros de ontem");
        EXPECT_EQ(saved->mapEvents.size(), 2u);
        ASSERT_EQ(saved->notifications.size(), 1u);
        EXPECT_EQ(saved->notifications[0].id, 7);
        EXPECT_EQ(StoredFile(), fileBefore);
    }

    static constexpr const char* kPath = "/app/q7Hn2Lm9XaB/Get_AllData.php";

    test::TemporaryFolder folder;
    // Built from the folder's path, so it must stay declared after folder, and before the scope
    // below that takes its address.
    platform::DesktopStorage storage{folder.Path()};
    test::RecordingDevice device;
    // Opened on top of the base fixture's scope, which offers HTTP alone; this one adds the
    // storage and the recording device for as long as the test object lives.
    platform::ServicesScope withStorage{{&http, &storage, nullptr, &device}};
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    GetOnlineData* loader = nullptr;
    int successes = 0;
    int failures = 0;
    std::mutex heldMutex;
    std::condition_variable heldCondition;
    bool released = false;
};

TEST_F(GetOnlineDataTest, SampleDocumentIsNormalisedStoredAndSaved) {
    Serve(SampleDocument());
    server.Start();
    Load();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(loader->loadAllData);
    EXPECT_FALSE(loader->errorLoad);
    EXPECT_EQ(session->appVersion, "1.0.0");
    EXPECT_EQ(saved->emailURL, "https://www.halden-quenby.example/app/emergency/form");
    EXPECT_EQ(saved->HALDEN_Contact.phone, "291700112");
    ASSERT_EQ(saved->notifications.size(), 4u);
    EXPECT_EQ(saved->notifications[0].notificationDate, DateTime::Of(2026, 12, 18, 9, 5));

    // NorthShore: green, yellow on day 2, red on day 1, orange: ordered by start.
    const auto& north = saved->weatherStruct.WeatherNorthCoast;
    // Four warnings went in and three are expected, so the green one is dropped instead of being
    // sorted in with the others.
    ASSERT_EQ(north.size(), 3u);
    EXPECT_EQ(north[0].warningColor, "red");
    EXPECT_EQ(north[1].warningColor, "orange");
    EXPECT_EQ(north[2].warningColor, "yellow");
    EXPECT_EQ(saved->StartNS, DateTime::Of(2026, 12, 18));
    EXPECT_EQ(saved->EndNS, DateTime::Of(2026, 12, 20, 6));
    // OuterIsle's single element came as an object.
    ASSERT_EQ(saved->weatherStruct.WeatherOuterIsle.size(), 1u);
    EXPECT_EQ(saved->weatherStruct.WeatherOuterIsle[0].warningType, "wind");

    // Occurrences, sorted by start; the "h" forms read.
    ASSERT_EQ(saved->mapEvents.size(), 15u);
    // Starts at 1 because each event is compared with the one before it. Equal starting times are
    // allowed.
    for (size_t i = 1; i < saved->mapEvents.size(); ++i) {
        EXPECT_LE(saved->mapEvents[i - 1].eventStartingDateTime,
                  saved->mapEvents[i].eventStartingDateTime);
    }
    const auto road =
        std::find_if(saved->mapEvents.begin(), saved->mapEvents.end(),
                     [](const API::MapEvents& e) { return e.eventName == "Rua da Ribeira Clara"; });
    // Must stop the test when the name is not found, since the lines below dereference the
    // iterator. The lookup goes by name because the position depends on how the other events sort.
    ASSERT_NE(road, saved->mapEvents.end());
    EXPECT_EQ(road->eventStartingDate, "15/12/2026 14:30");
    EXPECT_EQ(road->eventEndingDateTime, DateTime::Of(2026, 12, 20, 18));
    // Occurrences carry longitude in x and latitude in y. Contacts and the user's location use the
    // opposite order, as the bounds in SampleContentTest and the form test below show.
    EXPECT_EQ(road->eventCoordinateVector2, engine::Vector2(-16.7703f, 32.7021f));

    // Contacts: the agents are kinds of their own; one pharmacy entry last.
    ASSERT_FALSE(saved->contacts.empty());
    EXPECT_EQ(saved->contacts.back().contactType, "PHARMACIES");
    EXPECT_EQ(std::count_if(saved->contacts.begin(), saved->contacts.end(),
                            [](const API::Contacts& c) { return c.contactType == "PHARMACIES"; }),
              1);
    EXPECT_TRUE(std::any_of(saved->contacts.begin(), saved->contacts.end(),
                            [](const API::Contacts& c) { return c.contactType == "SanasQuenby"; }));
    EXPECT_NE(StoredFile(), "");
}

TEST_F(GetOnlineDataTest, EmptyEmailUrlFailsAndKeepsYesterdaysData) {
    std::string document = SampleDocument();
    const std::string address =
        "\"emailURL\": \"https://www.halden-quenby.example/app/emergency/form\"";
    // The search text must match the sample's spacing exactly. If the sample changes, find gives
    // npos and replace throws std::out_of_range, so the test fails instead of loading an unaltered
    // document.
    document.replace(document.find(address), address.size(), "\"emailURL\": \"\"");
    Serve(document);
    server.Start();
    StoreYesterday();
    // Taken after the save and before the load, so any write made by the refused load shows as a
    // difference.
    const std::string before = StoredFile();
    Load();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(loader->errorLoad);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front(), document);  // the document came, and was refused silently
    // A document refused for its content sets the errorLoad flag without logging the word. Network
    // and parse failures do log it, which the next test relies on.
    EXPECT_EQ(std::find(logged.begin(), logged.end(), "errorLoad"), logged.end());
    ExpectYesterdayKept(before);
}

TEST_F(GetOnlineDataTest, NetworkAndDocumentFailuresLeaveTheStoredDataAsItWas) {
    server.Server().Get("/404",
                        [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    server.Server().Get("/500", [](const httplib::Request&, httplib::Response& r) {
        r.status = 500;
        // The body is a complete valid document, so only the status can make this load fail.
        r.set_content(SampleDocument(), "application/json");
    });
    server.Server().Get("/invalid", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("{\"emailURL\": \"x\", ", "application/json");
    });
    server.Server().Get("/cut", [](const httplib::Request&, httplib::Response& r) {
        const std::string body = SampleDocument();
        // Announces the full length but delivers half. The second call arrives with a non-zero
        // offset and returns false, so the client is left short of the bytes it was promised.
        r.set_content_provider(body.size(), "application/json",
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset > 0) {
                                       return false;  // the connection drops half way
                                   }
                                   sink.write(body.data(), body.size() / 2);
                                   return true;
                               });
    });
    server.Start();
    std::string refused;
    {
        // Started only to obtain a real port. The server is gone at the end of the block, so its
        // address should then refuse connections.
        test::LoopbackServer closed;
        closed.Start();
        refused = closed.Url("/app");
    }
    StoreYesterday();
    const std::string before = StoredFile();
    for (const std::string& url : {server.Url("/404"), server.Url("/500"), server.Url("/invalid"),
                                   server.Url("/cut"), refused}) {
        // Load waits for the sum of the counters to rise above zero, and the log search must find
        // this round's line and not that of an earlier address.
        successes = failures = 0;
        logged.clear();
        loader->allDataURL = url;
        Load();
        EXPECT_EQ(successes, 0) << url;
        EXPECT_EQ(failures, 1) << url;
        EXPECT_NE(std::find(logged.begin(), logged.end(), "errorLoad"), logged.end()) << url;
        // The same snapshot serves all five addresses, so damage done by one failure would also
        // show in the rounds after it.
        ExpectYesterdayKept(before);
    }
}

class StalledServerTest : public GetOnlineDataTest {
  protected:
    StalledServerTest() : GetOnlineDataTest(StallLimits()) {}
    // Static because it is called to produce the base constructor's argument, before any part of
    // this object exists.
    static platform::CurlHttp::Limits StallLimits() {
        // A rate far above what the few bytes sent make, so the stall counts
        // from the first second and the test stays short.
        platform::CurlHttp::Limits limits;
        limits.lowSpeedBytesPerSecond = 1000;
        limits.lowSpeedSeconds = 1;
        return limits;
    }
};

TEST_F(StalledServerTest, AServerThatStopsSendingIsAbortedAsAFailure) {
    server.Server().Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
        // Promises 1 << 20 = 1048576 bytes, so after the first 12 the client still has a reason to
        // wait and only the low-speed limit can end the transfer.
        r.set_content_provider(1 << 20, "application/json",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) {
                                       sink.write("{\"emailURL\":", 12);
                                       return true;
                                   }
                                   std::unique_lock lock(heldMutex);
                                   // Keeps the connection open without sending. The test never
                                   // calls Release itself, so this thread is let go by the
                                   // fixture's destructor.
                                   heldCondition.wait(lock, [this] { return released; });
                                   return false;
                               });
    });
    server.Start();
    StoreYesterday();
    const std::string before = StoredFile();
    loader->allDataURL = server.Url("/stall");
    Load();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    ExpectYesterdayKept(before);
}

TEST_F(GetOnlineDataTest, ANewerLoadSupersedesTheOneStillRunning) {
    ServeHeld("/held", SampleDocument());
    Serve(SampleDocument());
    server.Start();
    int firstSuccesses = 0;
    int firstFailures = 0;
    loader->allDataURL = server.Url("/held");
    loader->GetAlldata([&] { ++firstSuccesses; }, [&] { ++firstFailures; });
    // A few frames let the first request get under way before the second call replaces it.
    scene.RunFrames(3);
    loader->allDataURL = server.Url(kPath);
    loader->GetAlldata([this] { ++successes; }, [this] { ++failures; });
    RunUntil([this] { return successes + failures > 0; });
    // The first answer is let go only after the newer load has finished, and the frames that
    // follow give it time to arrive. Neither of its callbacks may run: a superseded load ends
    // silently, not as a failure.
    Release();
    scene.RunFrames(30);
    RunUntilQuiet();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(firstSuccesses, 0);
    EXPECT_EQ(firstFailures, 0);
}

// Writes numbers with a decimal comma, as a Portuguese or German device does.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(GetOnlineDataTest, EmergencyFormSendsTwelveFieldsInOrderWithDashesAndPointCoordinates) {
    std::vector<std::string> bodies;
    server.Server().Post("/form", [&](const httplib::Request& request, httplib::Response& r) {
        bodies.push_back(request.body);
        r.set_content("ok", "text/plain");
    });
    server.Start();
    // The locale takes ownership of the facet, so the bare new needs no delete. Replacing the
    // global locale makes any stream created later write a decimal comma.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    saved->emailURL = server.Url("/form");
    saved->userForm.userName = "Ana Sousa";
    session->userLocation = {32.65f, -16.91f};
    loader->Send_Email(std::string(NameOf(API::EmergencyType::Incêndio)));
    RunUntil([&] { return !bodies.empty(); });
    RunUntilQuiet();
    // Put back before the checks, so later tests in this process format numbers as before.
    std::locale::global(previous);
    // Only the name was filled in, so the other user and contact fields appear as dashes. The text
    // is form-encoded UTF-8: ê becomes %C3%AA, a space becomes +, and the comma between the
    // coordinates becomes %2C. A locale-dependent number would show up as 32%2C65.
    EXPECT_EQ(bodies[0],
              "emergencyType=Inc%C3%AAndio&userName=Ana+Sousa&userBirthdate=-&userPhone=-"
              "&userEmail=-&userBloodType=-&userKnowDisease=-&userAlergies=-&userMedication=-"
              "&emergencyName=-&emergencyPhone=-&emergencyCoordinates=32.65%2C-16.91");
}

TEST_F(GetOnlineDataTest, BirthdateFieldCarriesTheAge) {
    saved->userForm.userBirthdate = "01-06-1990";
    // 365 * 30 + 10 = 10960 days back. Thirty years hold 7 or 8 leap days, so 10957 or 10958 days,
    // and the thirtieth birthday is just past whatever the current date. The text above is a
    // separate field, passed on as typed; the age comes from this one.
    saved->userForm.userBirthDateTime = DateTime::Now().AddDays(-365 * 30 - 10);
    const API::EmailStruct email = loader->BuildEmail("Geral");
    EXPECT_EQ(email.userBirthdate, "30 - 01-06-1990");
}

TEST(GetOnlineDataWiringTest, AMissingStateObjectIsNamed) {
    engine::Scene scene;
    GetOnlineData& loader = scene.Root().CreateChild("loader").AddComponent<GetOnlineData>();
    try {
        // Both references are missing here and the error names appSavedData, so that one is
        // checked first. With it supplied below, the error moves on to sessionData.
        loader.Send_Email("Geral");
        ADD_FAILURE() << "no error";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_STREQ(error.what(), "GetOnlineData has no appSavedData");
    }
    AppSavedData saved;
    loader.appSavedData = &saved;
    try {
        loader.BuildEmail("Geral");
        ADD_FAILURE() << "no error";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_STREQ(error.what(), "GetOnlineData has no sessionData");
    }
}

TEST(GetOnlineDataAddressTest, MedicalDataGoesOnlyOverHttpsOrToThisMachine) {
    const struct {
        const char* url;
        std::optional<std::string> sent;
    } cases[] = {
        {"https://host.example/form", "https://host.example/form"},
        {"http://host.example/form", "https://host.example/form"},
        {"HTTP://host.example:8080/f?a=1", "https://host.example:8080/f?a=1"},
        {"http://127.0.0.1:8080/form", "http://127.0.0.1:8080/form"},
        {"http://localhost/form", "http://localhost/form"},
        {"http://[::1]:9000/form", "http://[::1]:9000/form"},
        {"http://127.0.0.1.evil.example/form", "https://127.0.0.1.evil.example/form"},
        {"http://localhost@evil.example/form", "https://localhost@evil.example/form"},
        {"ftp://host.example/form", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetOnlineData::SecureFormAddress(c.url), c.sent) << c.url;
    }
}

TEST_F(GetOnlineDataTest, TermsPageOpensInTheBrowser) {
    setenv("HALDEN_WEB_HOST", "https://www.halden-quenby.example", 1);
    loader->Open_TermsAndCondition();
    // Removed before the check so the variable does not reach later tests. This unsets it and does
    // not bring back a value it had before.
    unsetenv("HALDEN_WEB_HOST");
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{"https://www.halden-quenby.example/disclaimer"}));
}

}  // namespace
}  // namespace halden
