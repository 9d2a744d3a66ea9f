// The persisted state: erased values, the data file's exact bytes, restart
// round trips, older and damaged files, and saves killed at random moments.
#include "data/AppSavedData.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/NrbfString.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/DesktopPreferences.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs the real state object against a temporary folder and checks what reaches the disk and what
// a restart reads back. SaveData leaves the writing to a writer thread, so a test calls Flush, or
// Start, which flushes the earlier runs, before it looks at the file. Each start builds a new
// component in a scene of its own, while earlier ones stay alive and usable. The storage can hold
// writes back or fail at a chosen step, which lets the tests stop a save partway. Encoding and
// decoding can also be called directly, without the disk.
class AppSavedDataTest : public ::testing::Test {
  protected:
    // The disk lets every write through at once, unless the test holds them.
    explicit AppSavedDataTest(bool diskHeld = false) {
        // The storage starts out holding its writes, so without this release a save would not get
        // through and a Flush would be left waiting for it.
        if (!diskHeld) {
            storage_.Release();
        }
    }

    // A fresh start of the app's state object, as at a restart: the runs
    // before it have ended, their saves done.
    AppSavedData& Start() {
        // Flushing must come before the new component loads. A save still waiting would otherwise
        // land after the load, and the restart would miss it.
        EndRuns();
        return Begin();
    }
    // A start that leaves the runs before it alone.
    AppSavedData& Begin() {
        // The scene owns the component and is kept in the list, so references returned by earlier
        // starts stay valid. Adding the component is enough to load the file; no separate call
        // follows.
        scenes_.push_back(std::make_unique<engine::Scene>());
        started_.push_back(
            &scenes_.back()->Root().CreateChild("AppSavedData").AddComponent<AppSavedData>());
        return *started_.back();
    }
    // The runs are flushed but not destroyed, so a test can go on changing and saving an older one
    // after a later start.
    void EndRuns() {
        for (AppSavedData* run : started_) {
            run->Flush();
        }
    }
    fs::path DataFile() const { return storage_.PersistentDataPath() / "AppSavedData.data"; }
    void StoreFile(const std::string& bytes) {
        // A save still on its way from an earlier run would overwrite the planted bytes, so the
        // runs are flushed first.
        EndRuns();
        ASSERT_TRUE(storage_.WriteFileAtomically(DataFile(), bytes, fs::perms::owner_all));
    }

    // Members are destroyed in reverse order, so the scenes go first, while the services, the
    // storage and the folder their last saves need still exist. Moving the scenes above the
    // storage would break that.
    test::TemporaryFolder folder_;
    test::SlowDisk storage_{folder_ / "data", folder_ / "cache"};
    platform::ServicesScope services_{{.storage = &storage_}};
    std::vector<std::unique_ptr<engine::Scene>> scenes_;
    std::vector<AppSavedData*> started_;
};

// The same check serves for a missing file and for an unreadable one: both must leave the state as
// if nothing had ever been stored.
void ExpectErased(const AppSavedData& data) {
    EXPECT_EQ(data.language, DeviceLanguage::Portuguese);
    EXPECT_EQ(data.userForm.userName, "");
    EXPECT_FALSE(data.acceptTermsAndConditions);
    EXPECT_TRUE(data.contacts.empty());
    EXPECT_EQ(data.fontSize, 0);
}

TEST_F(AppSavedDataTest, WithoutAFileTheErasedValuesStand) {
    const AppSavedData& data = Start();
    EXPECT_EQ(data.dataFullPath, DataFile().string());
    ExpectErased(data);
    EXPECT_EQ(data.StartOI, DateTime::Of(3000, 1, 1));
    EXPECT_EQ(data.EndSS, DateTime());
}

TEST_F(AppSavedDataTest, StoredFileOfAKnownStateIsTheExpectedStream) {
    AppSavedData& data = Start();
    API::Contacts contact;
    contact.contactName = "Bombeiros";
    contact.contactType = "Bombeiros";
    contact.contactPhone = "112";
    // The nearest float to 0.1 is not exactly 0.1, yet the file must hold the short form 0.1 and
    // not the longer digits a conversion to double would show.
    contact.contactDistance = 0.1f;
    contact.contactCoordinate = "38.5,-27.25";
    contact.contactCoordinateVector2 = {-27.25f, 38.5f};
    data.contacts = {contact};
    data.userForm.userName = "Ana Lima";
    data.userForm.userBirthdate = "07-03-1980";
    data.userForm.userTypeofBlood = "A+";
    data.userForm.warningsNS = true;
    data.fontSize = 2;
    data.acceptTermsAndConditions = true;
    data.language = DeviceLanguage::English;
    data.SaveData();
    data.Flush();

    // The comparison is byte for byte, so the order of the keys counts as much as their values.
    // The language is stored as its number, and the birth date only as text: the parsed date and
    // the warning periods have no key here and must be rebuilt or reset on loading.
    const std::string json =
        R"({"emailURL":"","notifications":[],"weatherStruct":{"WeatherOuterIsle":[],)"
        R"("WeatherNorthCoast":[],"WeatherMontainRegion":[],"WeatherSouthCoast":[]},)"
        R"("mapEvents":[],"contacts":[{"contactName":"Bombeiros","contactDescription":"",)"
        R"("contactType":"Bombeiros","contactPlace":"","contactAddress":"","contactPostalCod":"",)"
        R"("contactLocal":"","contactPhone":"112","contactEmail":"","contactInfo":"",)"
        R"("contactDistance":0.1,"contactCoordinate":"38.5,-27.25",)"
        R"("contactCoordinateVector2":{"x":-27.25,"y":38.5}}],"HALDEN_Contact":{"email":"",)"
        R"("website":"","websiteLabel":"","address":"","phoneLabel":"","phone":"",)"
        R"("URLDataProtection":"","URLTermsAndConditions":""},"userForm":{"userName":"Ana Lima",)"
        R"("userPhoneNumber":"","userEmail":"","userBirthdate":"07-03-1980","userKnowDiseases":"",)"
        R"("userAllergies":"","userMedicationsRegularly":"","userTypeofBlood":"A+",)"
        R"("userEmergencyContactName":"","userEmergencyContactPhoneNumber":"","warningsOI":false,)"
        R"("warningsNS":true,"warningsUP":false,"warningsSS":false,"firstTimeV2":false},)"
        R"("fontSize":2,"mapUseSatellite":false,"acceptTermsAndConditions":true,"language":10})";
    // The fixed bytes in front of the JSON fit this length only. If a field is added, this check
    // fails first and points to the cause, before the long comparison below does.
    ASSERT_EQ(json.size(), 1081u);
    // The s suffix is needed because the bytes contain zeros: built from a plain character
    // pointer, the string would end at the first of them and be empty.
    const std::string expected =
        "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s +
        "\x06\x01\x00\x00\x00\xb9\x08"s + json + "\x0b"s;
    EXPECT_EQ(storage_.ReadFile(DataFile(), 1 << 20), expected);
    // The file holds personal and medical details, so group and others get no access, whatever the
    // default permissions would allow.
    EXPECT_EQ(fs::status(DataFile()).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AppSavedDataTest, RestartKeepsTheStoredFieldsAndResetsThePeriods) {
    AppSavedData& before = Start();
    before.userForm.userName = "Ana Lima";
    before.userForm.userBirthdate = "07-03-1980";
    before.language = DeviceLanguage::English;
    // The period is changed before the save on purpose, to show that it does not travel through
    // the file: the restart must bring back the two constants.
    before.StartOI = DateTime::Of(2026, 12, 1);
    before.EndOI = DateTime::Of(2026, 12, 2);
    // No Flush is needed here, since the next Start flushes this run before it loads.
    before.SaveData();

    const AppSavedData& after = Start();
    EXPECT_EQ(after.userForm.userName, "Ana Lima");
    EXPECT_EQ(after.language, DeviceLanguage::English);
    EXPECT_EQ(after.StartOI, AppSavedData::kPeriodStart);
    EXPECT_EQ(after.EndOI, AppSavedData::kPeriodEnd);
    // Only the text of the birth date was set above, so this value can come only from parsing that
    // text during the load.
    EXPECT_EQ(after.userForm.userBirthDateTime, DateTime::Of(1980, 3, 7))
        << "the age sent in an emergency is the real one after a restart";
    // From 7 March 1980 to 8 March 2026 there are 46 * 365 + 11 leap days + 1 = 16802 days, which
    // is 46 whole years of 365 days.
    EXPECT_EQ(after.userForm.Get_Age(DateTime::Of(2026, 3, 8)), 46);
}

TEST_F(AppSavedDataTest, BirthDateIsRebuiltOnlyFromAValidText) {
    // The text must be two digits, two digits and four digits joined by dashes, and a real day: 29
    // February exists in 2000 but not in 2001. The last case has the right length and its dashes
    // in the right places, so only a check that each other character is a digit turns it down.
    const std::pair<const char*, DateTime> cases[] = {
        {"29-02-2000", DateTime::Of(2000, 2, 29)},
        {"29-02-2001", DateTime()},
        {"7-3-1980", DateTime()},
        {"07/03/1980", DateTime()},
        {"", DateTime()},
        {"-7-03-1980", DateTime()},
    };
    for (const auto& [text, date] : cases) {
        StoredAppData state;
        state.userForm.userBirthdate = text;
        // The parsed date is rebuilt by decoding itself, so a round trip in memory shows it and no
        // file is needed.
        const auto read = AppSavedData::DecodeDataFile(AppSavedData::EncodeDataFile(state));
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->userForm.userBirthDateTime, date) << text;
    }
}

TEST_F(AppSavedDataTest, OlderFileKeepsTheErasedValuesForMissingKeys) {
    // Defaults are kept key by key, also inside a nested object: userForm is present but has no
    // warningsNS, which stays false. The unknown key is passed over and does not make the file
    // unreadable.
    StoreFile(NrbfString::Encode(R"({"userForm":{"userName":"Old"},"fontSize":3,"unknown":1})"));
    const AppSavedData& data = Start();
    EXPECT_EQ(data.userForm.userName, "Old");
    EXPECT_EQ(data.fontSize, 3);
    EXPECT_EQ(data.language, DeviceLanguage::Portuguese);
    EXPECT_FALSE(data.userForm.warningsNS);
    EXPECT_FALSE(data.acceptTermsAndConditions);
}

TEST_F(AppSavedDataTest, DamagedFileLeavesTheErasedValues) {
    // The damage sits at different depths: no stream at all, a whole stream whose JSON is not an
    // object, a whole stream around JSON that is cut, and a stream that is itself cut after 30
    // bytes. The user name in some of them must not leak into the state.
    const std::string cases[] = {
        "",
        "plain text",
        R"({"userForm":{"userName":"Raw JSON, no stream"}})",
        NrbfString::Encode(R"(["an","array"])"),
        NrbfString::Encode(R"("a string")"),
        NrbfString::Encode(R"({"userForm":{"userName":"cut)"),
        NrbfString::Encode(R"({"userForm":{"userName":"x"}})").substr(0, 30),
    };
    for (const std::string& bytes : cases) {
        StoreFile(bytes);
        ExpectErased(Start());
    }
}

// What the app finds on disk after a bad write spoilt the file: it starts
// without it, and the first save keeps the old file aside, whole.
TEST_F(AppSavedDataTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
    const std::string whole = NrbfString::Encode(R"({"userForm":{"userName":"Ana"}})");
    const std::string cases[] = {whole.substr(0, whole.size() / 2), "<html>foreign</html>", ""};
    for (const std::string& bytes : cases) {
        // The folder is emptied for each case because the checks below count exactly two files,
        // and the copy set aside by the case before would be a third.
        for (const std::string& name : storage_.FileNames(DataFile().parent_path())) {
            fs::remove(DataFile().parent_path() / name);
        }
        StoreFile(bytes);
        std::vector<std::string> warnings;
        // The subscription must be in place before Start, since the first warning comes while the
        // file is loaded. The list it fills is declared before it and so outlives it.
        const engine::LogSubscription log([&](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) {
                warnings.push_back(text);
            }
        });
        AppSavedData& data = Start();
        // Loading leaves the damaged file where it is. It is moved only when a save is about to
        // take its place, so a run that never saves changes nothing.
        EXPECT_EQ(storage_.ReadFile(DataFile(), 1000), bytes) << "read alone changes nothing";
        data.userForm.userName = "Rui";
        data.SaveData();
        data.Flush();
        const std::vector<std::string> names = storage_.FileNames(DataFile().parent_path());
        ASSERT_EQ(names.size(), 2u);
        const std::string aside = names[0] == "AppSavedData.data" ? names[1] : names[0];
        EXPECT_TRUE(aside.starts_with("AppSavedData.data.damaged-")) << aside;
        EXPECT_EQ(storage_.ReadFile(DataFile().parent_path() / aside, 1000), bytes);
        // The file was planted with all owner rights asked for, yet the copy set aside must end up
        // with read and write only.
        EXPECT_EQ(fs::status(DataFile().parent_path() / aside).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write);
        // This restart runs before the warnings are counted, so it also shows that the new file is
        // read without a further warning.
        EXPECT_EQ(Start().userForm.userName, "Rui");
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[1].find("kept as " + (DataFile().parent_path() / aside).string()),
                  std::string::npos)
            << warnings[1];
    }
}

TEST_F(AppSavedDataTest, OnlyTheNewestDamagedFilesAreKept) {
    // Each pass plants a damaged file and saves over it, which sets one more aside. The save is
    // not flushed here: the next StoreFile does that before it plants its own, and EndRuns does it
    // for the last.
    for (int i = 0; i < 5; ++i) {
        StoreFile("damaged " + std::to_string(i));
        Start().SaveData();
    }
    EndRuns();
    std::vector<std::string> kept;
    for (const std::string& name : storage_.FileNames(DataFile().parent_path())) {
        if (name != "AppSavedData.data") {
            kept.push_back(*storage_.ReadFile(DataFile().parent_path() / name, 100));
        }
    }
    // The contents are compared instead of the file names, and sorting them makes the order in
    // which the folder lists its files irrelevant.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"damaged 2", "damaged 3", "damaged 4"}));
}

TEST_F(AppSavedDataTest, AFileThatCannotBeMovedAsideIsNotSavedOver) {
    StoreFile("damaged");
    AppSavedData& data = Start();
    data.userForm.userName = "Rui";
    // The first disk step of this save is setting the damaged file aside. When it fails, the save
    // must be given up, since going on would destroy the only copy.
    storage_.Faults().Arm(1, platform::FaultInjector::Persistence::Once);
    data.SaveData();
    data.Flush();
    // Without this check the test could pass for the wrong reason, with a fault that never took
    // place.
    EXPECT_TRUE(storage_.Faults().HasFired());
    storage_.Faults().Disarm();
    EXPECT_EQ(storage_.ReadFile(DataFile(), 100), "damaged");
    EXPECT_EQ(storage_.FileNames(DataFile().parent_path()).size(), 1u);
    // The failure is not final: the run still knows that the file must be set aside and tries
    // again with the next save, which leaves the copy and the new file.
    data.SaveData();
    data.Flush();
    EXPECT_EQ(storage_.FileNames(DataFile().parent_path()).size(), 2u);
    EXPECT_EQ(Start().userForm.userName, "Rui");
}

TEST_F(AppSavedDataTest, TemporariesOfSavesCutShortAreRemovedAtTheStart) {
    const fs::path folder = DataFile().parent_path();
    // A temporary carries a dot, the name of its target and a suffix. One belongs to the saved
    // state and one to the preferences, so both objects have to be started before the folder is
    // empty.
    for (const char* name : {".AppSavedData.data.Ab12Cd", ".preferences.json.Ab12Cd"}) {
        std::ofstream(folder / name) << "torn";
    }
    Start();
    const platform::DesktopPreferences preferences(storage_);
    EXPECT_TRUE(storage_.FileNames(folder).empty());
}

TEST_F(AppSavedDataTest, DeleteRemovesTheFileAndKeepsTheState) {
    AppSavedData& data = Start();
    data.userForm.userName = "Ana";
    data.SaveData();
    data.DeleteData();
    // The second call finds nothing left to delete and must pass quietly.
    data.DeleteData();
    data.Flush();
    EXPECT_FALSE(fs::exists(DataFile()));
    EXPECT_EQ(data.userForm.userName, "Ana");
    // Deleting touches only the disk, so the form in memory has to be emptied by a call of its
    // own.
    data.ClearUserForm();
    EXPECT_EQ(data.userForm.userName, "");
}

TEST_F(AppSavedDataTest, LanguageChoiceIsSaved) {
    // SaveLanguage both sets the value and saves it, so no SaveData follows.
    Start().SaveLanguage(DeviceLanguage::German);
    EXPECT_EQ(Start().language, DeviceLanguage::German);
}

TEST_F(AppSavedDataTest, NotificationByIdIsACopyOrEmpty) {
    AppSavedData& data = Start();
    data.notifications.resize(2);
    // Two entries share id 7, and the first in the list is the one returned. An unknown id gives a
    // default entry, with id 0 and empty texts.
    data.notifications[0].id = 7;
    data.notifications[0].title = "first";
    data.notifications[1].id = 7;
    data.notifications[1].title = "second";
    EXPECT_EQ(data.Get_NotificationById(7).title, "first");
    const API::Notifications missing = data.Get_NotificationById(8);
    EXPECT_EQ(missing.id, 0);
    EXPECT_EQ(missing.title, "");
}

TEST_F(AppSavedDataTest, EventsSortByStartThenCountyStably) {
    AppSavedData& data = Start();
    const auto event = [](int day, const char* county, const char* name) {
        API::MapEvents e;
        e.eventStartingDateTime = DateTime::Of(2026, 1, day);
        e.eventCounty = county;
        e.eventName = name;
        return e;
    };
    // "g" writes its county with a soft hyphen: another text, the same
    // county to the culture, so it keeps its place between the "Ábaco" ones.
    data.mapEvents = {event(2, "Ribeira", "a"),
                      event(1, "banana", "b"),
                      event(1, "Ábaco", "c"),
                      event(1,
                            "Ába\xC2\xAD"
                            "co",
                            "g"),
                      event(1, "", "d"),
                      event(1, "Ábaco", "e"),
                      event(0, "Zeta", "f")};
    // The start decides first: "f" leads and "a" comes last. On day 1 the empty county precedes
    // the others, then "c", "g" and "e" keep the order they were given in, then "banana". A
    // comparison by bytes would put "banana" before "Ábaco". The literal for "g" is split because
    // the letter c after \xAD would be read as part of the escape.
    data.OrganizeEventsByDate();
    std::string order;
    for (const API::MapEvents& e : data.mapEvents) {
        order += e.eventName;
    }
    EXPECT_EQ(order, "fdcgeba");
}

// For a fault at every step of a save, once or for good, the next start
// finds the old profile or the new one; a damaged file the save began from is
// still there, in its place or set aside. A large state takes several writes.
TEST_F(AppSavedDataTest, FailedSaveAtAnyStepStartsWithTheOldOrTheNewState) {
    using Persistence = platform::FaultInjector::Persistence;
    const struct {
        const char* name;
        std::size_t notifications;
        bool overDamagedFile;
    } cases[] = {{"small", 0, false}, {"several writes", 300, false}, {"damaged", 0, true}};
    for (const auto& c : cases) {
        for (const Persistence persistence : {Persistence::Once, Persistence::ForGood}) {
            // The loop has no fixed end. The failing step moves one further each time, until a
            // save finishes before reaching it; by then each step of that save has been made to
            // fail once.
            for (int step = 1;; ++step) {
                // Each pass starts from an empty folder, so that files left by the failure before
                // cannot be mistaken for the result of this one.
                fs::remove_all(DataFile().parent_path());
                fs::create_directories(DataFile().parent_path());
                AppSavedData* data = nullptr;
                if (c.overDamagedFile) {
                    StoreFile("damaged");
                    data = &Start();
                } else {
                    data = &Start();
                    data->userForm.userName = "old";
                    data->SaveData();
                    // The old state must be on disk before the fault is armed, otherwise the fault
                    // could hit this save and there would be no old state to fall back to.
                    data->Flush();
                }
                data->notifications.resize(c.notifications);
                for (API::Notifications& notification : data->notifications) {
                    // With 300 entries of 300 characters the descriptions alone make 90000 bytes,
                    // more than goes out in one write.
                    notification.description = std::string(300, 'n');
                }
                storage_.Faults().Arm(step, persistence);
                data->userForm.userName = "new";
                data->SaveData();
                data->Flush();
                const bool fired = storage_.Faults().HasFired();
                // The fault is lifted before the restart, because a lasting one would hit the
                // restart's own use of the disk as well. Whether it fired is read before that.
                storage_.Faults().Disarm();
                const AppSavedData& restarted = Start();
                const std::string name = restarted.userForm.userName;
                const std::string old = c.overDamagedFile ? "" : "old";
                EXPECT_TRUE(name == old || name == "new")
                    << c.name << ", step " << step << ": " << name;
                // The name alone could come from a mixed state; the number of notifications shows
                // that the rest of the new state arrived with it.
                if (name == "new") {
                    EXPECT_EQ(restarted.notifications.size(), c.notifications) << c.name;
                }
                if (c.overDamagedFile) {
                    bool damagedKept = false;
                    // The name of a copy set aside is not known in advance, so the damaged bytes
                    // are looked for in each file of the folder.
                    for (const std::string& file : storage_.FileNames(DataFile().parent_path())) {
                        damagedKept =
                            damagedKept ||
                            storage_.ReadFile(DataFile().parent_path() / file, 100) == "damaged";
                    }
                    EXPECT_TRUE(damagedKept) << "step " << step;
                }
                // A fault that did not fire means an undisturbed save, so only the new state will
                // do. The step must be past 3, which shows that at least three steps were really
                // made to fail.
                if (!fired) {
                    EXPECT_EQ(name, "new") << c.name;
                    EXPECT_GT(step, 3) << c.name;
                    break;
                }
            }
        }
    }
}

// A child saves numbered states in a loop and is killed at random moments;
// every time, the file holds one whole state, never a torn one, and never
// one older than the last save that returned.
TEST_F(AppSavedDataTest, SavesKilledAtRandomMomentsLeaveAWholeState) {
    constexpr int kKills = 200;
    // This run never saves. It only supplies the notifications that each child copies, so flushing
    // it at the end writes nothing over the children's work.
    AppSavedData& data = Start();
    data.notifications.resize(200);  // a save takes a while, so kills land inside it
    for (std::size_t i = 0; i < data.notifications.size(); ++i) {
        data.notifications[i].id = static_cast<int>(i);
        data.notifications[i].description = std::string(100, 'n');
    }
    // The fixed seed repeats the same waits from run to run, although where in a save the kill
    // lands still depends on the machine.
    std::mt19937 random(20261222);
    long long lastSaved = -1;
    for (int round = 0; round < kKills; ++round) {
        // The child reports each finished save through this pipe, which gives the parent a number
        // that the file must not fall behind.
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            // The parent's writer thread is not in the child, and may have held
            // its lock at the fork: the parent's run is not touched here. A run
            // of the child's own writes, and a save counts as done once it is on
            // disk.
            AppSavedData& run = Begin();
            run.notifications = data.notifications;
            // The numbers go on from the state last found on disk, so they rise across rounds and
            // an older file is recognised. Only the kill or a failed report ends this loop.
            for (long long n = lastSaved + 1;; ++n) {
                run.userForm.userName = "user-" + std::to_string(n);
                // The size is derived from the same number as the name, so a file mixing two
                // states would most likely show a pair that does not match.
                run.fontSize = static_cast<int>(n % 7);
                run.SaveData();
                run.Flush();
                // The report comes after Flush: a number the parent has read stands for a save
                // that is already on disk.
                if (write(acks[1], &n, sizeof n) != sizeof n) {
                    // Leaving by _exit skips the destructors and the test framework's ending,
                    // which belong to the parent.
                    _exit(1);
                }
            }
        }
        // The parent must give up its copy of the writing end, or reading would not see the end of
        // the pipe when the child dies.
        close(acks[1]);
        const int waitFor = std::uniform_int_distribution<int>(1, 3)(random);
        // If no report can be read, the state of the round before remains the least that the file
        // must hold.
        long long acked = lastSaved;
        for (int i = 0; i < waitFor; ++i) {
            // A child that stops answering fails the round instead of holding the run.
            pollfd answer{.fd = acks[0], .events = POLLIN, .revents = 0};
            if (poll(&answer, 1, 30'000) != 1) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                FAIL() << "round " << round << ": the child gave no answer for 30 s";
            }
            if (read(acks[0], &acked, sizeof acked) != sizeof acked) {
                break;
            }
        }
        // A random moment inside the next save.
        const auto until =
            std::chrono::steady_clock::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        // Spinning is used because a sleep of a few microseconds can last much longer and would
        // shift the kill away from the chosen moment.
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, so nothing can change it
        // during the checks.
        waitpid(child, nullptr, 0);
        close(acks[0]);

        const auto bytes = storage_.ReadFile(DataFile(), AppSavedData::kMaxFileBytes);
        ASSERT_TRUE(bytes) << "round " << round;
        const auto state = AppSavedData::DecodeDataFile(*bytes);
        ASSERT_TRUE(state) << "round " << round << ": the file is torn";
        ASSERT_TRUE(state->userForm.userName.starts_with("user-")) << "round " << round;
        const long long n = std::stoll(state->userForm.userName.substr(5));
        EXPECT_EQ(state->fontSize, n % 7) << "round " << round;
        EXPECT_EQ(state->notifications.size(), 200u);
        // The file may be ahead of the reports but not behind. With 12 as the last number read,
        // finding 14 is fine, since later saves can finish unread; finding 11 means that a
        // finished save was lost.
        ASSERT_GE(n, acked) << "round " << round << ": a finished save was lost";
        lastSaved = n;
    }
    // The next start clears what the cut saves left, and keeps the state.
    EXPECT_EQ(Start().userForm.userName, "user-" + std::to_string(lastSaved));
    EXPECT_EQ(storage_.FileNames(DataFile().parent_path()),
              std::vector<std::string>{"AppSavedData.data"});
}

// The disk holds each write until the test lets it go: what a save does
// while the disk is slow, and what the writer does with the saves waiting.
class AppSavedDataOnASlowDiskTest : public AppSavedDataTest {
  protected:
    // Passing true keeps the writes held from the start, so each test here has to call Release
    // itself before anything can be flushed.
    AppSavedDataOnASlowDiskTest() : AppSavedDataTest(true) {}

    // The user names of the states that reached the disk, in order.
    std::vector<std::string> NamesWritten() {
        std::vector<std::string> names;
        for (const std::string& bytes : storage_.Arrived()) {
            const auto state = AppSavedData::DecodeDataFile(bytes);
            // Bytes that do not decode still get an entry, so a torn write shows up in the
            // comparison and is not silently dropped.
            names.push_back(state ? state->userForm.userName : "(not a state)");
        }
        return names;
    }
    // Saves "first" and returns once the writer is held inside its write.
    AppSavedData& StartWithASaveHeld() {
        AppSavedData& data = Start();
        data.userForm.userName = "first";
        data.SaveData();
        // Without this wait "first" might still be queued when the next save comes and be replaced
        // by it, and the lists expected below would not hold. The check is not a fatal one because
        // those need a function that returns nothing.
        EXPECT_TRUE(storage_.WaitForAWrite());
        return data;
    }
};

TEST_F(AppSavedDataOnASlowDiskTest, SavesReturnAtOnceAndTheLatestStateWins) {
    AppSavedData& data = StartWithASaveHeld();
    // While "first" is being written only one save waits behind it: "third" takes the place of
    // "second", which never reaches the disk.
    for (const char* name : {"second", "third"}) {
        data.userForm.userName = name;
        data.SaveData();
    }
    EXPECT_FALSE(fs::exists(DataFile())) << "the saves returned before the disk took them";
    storage_.Release();
    data.Flush();
    EXPECT_EQ(NamesWritten(), (std::vector<std::string>{"first", "third"}))
        << "the waiting save was replaced by the newer one";
    EXPECT_EQ(Start().userForm.userName, "third");
    EXPECT_FALSE(storage_.GaveUp());
}

TEST_F(AppSavedDataOnASlowDiskTest, DeletingDropsTheWaitingSaveAndComesAfterTheOneInProgress) {
    AppSavedData& data = StartWithASaveHeld();
    data.userForm.userName = "second";
    data.SaveData();
    // The write of "first" has begun and cannot be recalled, so the deletion has to follow it;
    // "second" has not begun and is dropped. In the other order, the file would be back after the
    // deletion.
    data.DeleteData();
    storage_.Release();
    data.Flush();
    EXPECT_EQ(NamesWritten(), std::vector<std::string>{"first"});
    EXPECT_FALSE(fs::exists(DataFile())) << "the deleted state came back";
    ExpectErased(Start());
    // A save after the deletion stores the state again.
    data.userForm.userName = "after";
    // The older run is used again here and writes the whole of its state, not only what changed
    // since the deletion.
    data.SaveData();
    EXPECT_EQ(Start().userForm.userName, "after");
}

TEST_F(AppSavedDataOnASlowDiskTest, TheEndOfTheRunWaitsForTheLastSave) {
    AppSavedData& data = StartWithASaveHeld();
    data.userForm.userName = "last";
    data.SaveData();
    // Destroying the scene blocks until the writes are done, so the release has to come from
    // another thread; placed after the clearing on this one, it would not be reached.
    std::thread release([this] { storage_.Release(); });
    // These are plain pointers into the scenes, so they go first; left in the list, they would
    // point to destroyed components. The reference above must not be used after this either.
    started_.clear();
    scenes_.clear();
    release.join();
    EXPECT_EQ(NamesWritten(), (std::vector<std::string>{"first", "last"}));
    // Nothing flushed the run, so finding "last" here shows that its destruction waited for the
    // save.
    const auto bytes = storage_.ReadFile(DataFile(), AppSavedData::kMaxFileBytes);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(AppSavedData::DecodeDataFile(*bytes)->userForm.userName, "last");
}

TEST_F(AppSavedDataOnASlowDiskTest, AReadRightAfterASaveSeesTheSavedState) {
    AppSavedData& data = StartWithASaveHeld();
    data.userForm.userName = "not saved";
    std::thread release([this] { storage_.Release(); });
    // Loading first waits for the save on its way, then replaces the state in memory, which is why
    // the unsaved name is lost. A load that did not wait would find no file yet.
    data.LoadData();
    release.join();
    EXPECT_EQ(data.userForm.userName, "first");
}

}  // namespace
}  // namespace halden
