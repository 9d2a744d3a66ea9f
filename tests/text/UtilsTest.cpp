// The addresses handed to the device, the text helpers and the private-folder
// files, on the recording device and a real storage in a temporary folder.
#include "text/Utils.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <thread>

#include "platform/DesktopStorage.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "support/RecordingDevice.h"
#include "support/RecordingLog.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// Makes C++ streams that use the global locale write 32.65 as "32,65". Digit grouping keeps its
// default of none, so the comma is the one change.
class CommaDecimal : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
};

// The address bases come from environment variables, set here to test hosts so the expected
// addresses can be written out in full. The member order matters: storage needs the folder, and
// services points at storage and device, so it is declared last and goes away first.
class UtilsTest : public ::testing::Test {
  protected:
    UtilsTest() {
        setenv("HALDEN_MAPS_SITE_BASE", "https://maps.test.example/maps", 1);
        setenv("HALDEN_MAPS_APP_URL", "comgooglemaps://", 1);
        setenv("HALDEN_STORE_URL", "https://store.test.example/store/apps/details?id=", 1);
    }
    // The environment belongs to the whole process, so the variables are removed again to keep
    // them from tests that run later.
    ~UtilsTest() override {
        unsetenv("HALDEN_MAPS_SITE_BASE");
        unsetenv("HALDEN_MAPS_APP_URL");
        unsetenv("HALDEN_STORE_URL");
    }

    test::RecordingLog log;
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    test::RecordingDevice device;
    platform::ServicesScope services{{.storage = &storage, .device = &device}};
};

// The plus turns into 00 and the spaces go, so "+12 345 678" and "00 12 345 678" give the same
// digits. A short number such as 112 gets no prefix.
TEST_F(UtilsTest, CallPhoneWritesTheInternationalPrefixAsDigits) {
    Utils::CallPhone("+12 345 678");
    Utils::CallPhone("00 12 345 678");
    Utils::CallPhone("112");
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{"tel://0012345678", "tel://0012345678", "tel://112"}));
}

// The last argument fills {0} in the body after losing its quote and backslash, so a"b\c arrives
// as abc. Escaping comes after the filling, which is why the slashes of the inserted address are
// escaped too. A space must be %20, because a mail program shows a '+' as a plus; a real plus
// becomes %2B.
TEST_F(UtilsTest, SendEmailEscapesSubjectAndBodyWithPercentTwenty) {
    Utils::SendEmail("info@quenby.pt", "Pedido de ajuda + info", "See {0}",
                     "https://quenby.example/a\"b\\c");
    ASSERT_EQ(device.openedUrls.size(), 1u);
    EXPECT_EQ(device.openedUrls[0],
              "mailto:info@quenby.pt?subject=Pedido%20de%20ajuda%20%2B%20info"
              "&body=See%20https%3A%2F%2Fquenby.example%2Fabc");
}

// The question mark in the address becomes %3F, so "bcc=" stays part of the address text. The one
// plain '?' left is the one that starts the subject and body fields.
TEST_F(UtilsTest, SendEmailAddressCannotAddFieldsToTheMessage) {
    Utils::SendEmail("info@quenby.pt?bcc=someone@else.example", "Olá", "", "");
    ASSERT_EQ(device.openedUrls.size(), 1u);
    EXPECT_EQ(device.openedUrls[0],
              "mailto:info@quenby.pt%3Fbcc=someone@else.example?subject=Ol%C3%A1&body=");
}

TEST_F(UtilsTest, OpenURLAddsTheSchemeOnlyWhenMissing) {
    Utils::OpenURL("www.quenby.pt/farmacias");
    Utils::OpenURL("http://quenby.pt");
    Utils::OpenURL("ftp://http-mirror.quenby.pt/file");  // names http, but is no web address
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{"https://www.quenby.pt/farmacias", "http://quenby.pt"}));
    EXPECT_EQ(device.droppedUrls, std::vector<std::string>{"ftp://http-mirror.quenby.pt/file"});
}

// The directions path must carry points whatever the process locale says.
TEST_F(UtilsTest, DirectionsUsePointsUnderACommaLocale) {
    // The locale owns the facet and deletes it, so the bare new needs no delete. A locale built
    // this way has no name, so making it global leaves the C locale as it was; that one is
    // switched separately below.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // If the locale is not installed, the call returns null and changes nothing; the test then
    // still covers the C++ locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where that locale is installed

    // Commas already separate the two numbers of a point, so a decimal comma would turn the pair
    // 32.65,-16.9 into four numbers. The three calls cover the path, the query and the app
    // address.
    Utils::GoToGoogleMaps(engine::Vector2(-16.9f, 32.65f), engine::Vector2(-16.95f, 32.7f));
    Utils::GoToGoogleMaps(engine::Vector2(-16.9f, 32.65f));
    Utils::OpenGoogleMapsApp(engine::Vector2(-16.9f, 32.65f), engine::Vector2(-16.95f, 32.7f));

    // Both locales are process-wide, so they are put back before the checks, and a failing check
    // cannot leave them changed.
    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(previous);
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{
                  "https://maps.test.example/maps/dir/-16.9,32.65/-16.95,32.7/@-16.9,32.65,"
                  "1500m/am=t/data=!3m1!1e3!4m2!4m1!3e0",
                  "https://maps.test.example/maps?dirflg=d&daddr=32.65,-16.9&saddr=",
                  "comgooglemaps://?saddr=32.7,-16.95&daddr=32.65,-16.9"
                  "&directionsmode=walking&zoom=20"}));
}

// Without escaping, "&x=1" would end the destination and start a field of its own. The start
// address stays empty.
TEST_F(UtilsTest, DirectionsToAnAddressEscapeIt) {
    Utils::GoToGoogleMaps("Rua Direita 5, Harbourton&x=1");
    EXPECT_EQ(device.openedUrls, std::vector<std::string>{
                                     "https://maps.test.example/maps?dirflg=d&daddr=Rua%20Direita%"
                                     "205%2C%20Harbourton%26x%3D1&saddr="});
}

// The store base ends in "id=", so the app's id is simply added to it.
TEST_F(UtilsTest, AnotherAppFallsBackToItsStorePage) {
    Utils::OpenAnotherApp("com.quenby.tide");
    EXPECT_EQ(device.openedUrls,
              std::vector<std::string>{
                  "https://store.test.example/store/apps/details?id=com.quenby.tide"});
}

TEST_F(UtilsTest, TextHelpers) {
    EXPECT_EQ(Utils::GetCorrectName("  ANA   maria  "), "Ana Maria");
    // Accented letters take more than one byte in UTF-8, so changing case byte by byte would miss
    // the Á and the ç. The search below needs the same care to match Ê with ê.
    EXPECT_EQ(Utils::GetCorrectName("ÁLVARO çÃO"), "Álvaro Ção");
    EXPECT_EQ(Utils::GetCorrectName(""), "");
    EXPECT_TRUE(Utils::ContainsString("Serviços de URGÊNCIA", "urgência"));
    EXPECT_FALSE(Utils::ContainsString("Hospitais", "centro"));
}

struct MoneyCase {
    const char* locale;
    std::int64_t amount;
    const char* expected;
};

class MoneyStringCases : public UtilsTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyStringCases, GroupsDigitsWithTheDevicesSeparator) {
    device.locale = GetParam().locale;
    EXPECT_EQ(Utils::MoneyString(GetParam().amount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Amounts, MoneyStringCases,
                         ::testing::Values(MoneyCase{"en_US.UTF-8", 1234567, "1,234,567"},
                                           MoneyCase{"de_DE.UTF-8", 1234567, "1.234.567"},
                                           MoneyCase{"de_DE.UTF-8", -1234, "-1.234"},
                                           MoneyCase{"pt_PT.UTF-8", 1234567, "1\u00A0234\u00A0567"},
                                           MoneyCase{"C", 999, "999"}, MoneyCase{"C", 0, "0"},
                                           MoneyCase{"C", 1000, "1,000"}));

TEST_F(UtilsTest, FoldersAndFilesInThePrivateFolder) {
    Utils::CreateDirectory("photos");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "photos"));
    std::ofstream(folder / "data" / "photos" / "a.txt") << "x";
    EXPECT_TRUE(Utils::CheckFileFromLocal("photos/a.txt"));
    Utils::DeleteFileFromLocal("photos/a.txt");
    EXPECT_FALSE(Utils::CheckFileFromLocal("photos/a.txt"));
    Utils::DeleteFileFromLocal("photos/a.txt");  // already gone: nothing happens
    Utils::DeleteDirectory("photos");
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "photos"));
    EXPECT_TRUE(log.Lines().empty());
}

// Seen from the data folder, "../outside.txt" names a file that exists, so following the name
// would delete or find it. A full path to a neighbouring folder is refused as well. The three
// refused calls leave three log lines.
TEST_F(UtilsTest, NamesOutsideThePrivateFolderAreRefused) {
    std::ofstream(folder / "outside.txt") << "x";
    Utils::DeleteFileFromLocal("../outside.txt");
    Utils::DeleteDirectory((folder / "cache").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "outside.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "cache"));
    EXPECT_FALSE(Utils::CheckFileFromLocal("../outside.txt"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

// A small red picture with a transparent corner, as a PNG sprite.
engine::Sprite RedPicture(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 8);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 1, 0, 0);
    // The red covers columns 0 to 11 of 16. A new image surface starts fully transparent, so
    // columns 12 to 15 stay that way over the whole height.
    cairo_rectangle(context, 0, 0, 12, 8);
    cairo_fill(context);
    cairo_destroy(context);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return {"red", path.string(), 16, 8};
}

// The colour of one pixel of a PNG file, as 0xRRGGBB.
unsigned PixelOf(const std::string& png, int x, int y) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    // Rows are a stride apart, which may be more than four bytes times the width, so the row is
    // found in bytes before x counts whole pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // The mask drops the top byte, which holds alpha or nothing. Cairo stores colours multiplied
    // by alpha, so a pixel that stayed transparent reads as black and would fail a check for
    // white. The value is copied before the surface and its data go away.
    const unsigned pixel = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
    return pixel;
}

// JPEG does not keep colours exactly, so each channel may be off by up to 12. Against 0xFF0000,
// 0xF50505 passes with differences of 10, 5 and 5, while 0xF00000 fails with 15 in red.
bool Near(unsigned color, unsigned expected) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((color >> shift) & 255) -
                     static_cast<int>((expected >> shift) & 255)) > 12) {
            return false;
        }
    }
    return true;
}

TEST_F(UtilsTest, ImagesGoToJpegAndComeBack) {
    Utils::SaveImageToLocal(RedPicture(folder / "red.png"), "photo");
    // Saving returns before the file is written, so the waiting writes have to finish before the
    // folder is checked.
    platform::PictureFiles::Finish();
    ASSERT_TRUE(std::filesystem::exists(folder / "data" / "photo.jpg"));

    // The picture must load both by its bare name, which gets ".jpg" added, and by a full file
    // address with "/private" in front of the real path.
    for (const std::string& name :
         {std::string("photo"), "file:///private" + (folder / "data" / "photo.jpg").string()}) {
        const std::optional<engine::Sprite> loaded = Utils::LoadImageFromLocal(name);
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->width, 16);
        EXPECT_EQ(loaded->height, 8);
        EXPECT_TRUE(Near(PixelOf(loaded->path, 2, 2), 0xFF0000))
            << std::hex << PixelOf(loaded->path, 2, 2);
        EXPECT_TRUE(Near(PixelOf(loaded->path, 15, 4), 0xFFFFFF));  // transparent came out white
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UtilsTest, SavingAnImageDoesNotWaitForTheDiskAndAReadAfterItSeesIt) {
    test::SlowDisk disk(folder / "slow", folder / "cache");
    // This inner scope puts the slow disk in place of the fixture's storage until the test ends.
    platform::ServicesScope slow{{.storage = &disk, .device = &device}};
    Utils::SaveImageToLocal(RedPicture(folder / "red.png"), "photo");
    Utils::SaveImageToLocal(RedPicture(folder / "red.png"), "second");
    ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the first picture
    // The disk is still busy with the first picture, so the second save can have returned only by
    // leaving its write waiting.
    EXPECT_FALSE(std::filesystem::exists(folder / "slow" / "second.jpg"));
    EXPECT_TRUE(Utils::CheckFileFromLocal("second.jpg")) << "a waiting write counts";
    disk.Release();
    // The second picture's write may still be on its way here, and the load has to return it all
    // the same.
    const std::optional<engine::Sprite> loaded = Utils::LoadImageFromLocal("second");
    EXPECT_FALSE(disk.GaveUp()) << "a save waited for the disk";
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 16);
    EXPECT_TRUE(Utils::CheckFileFromLocal("photo.jpg"));
    EXPECT_EQ(disk.Arrived().size(), 2u);
    // The disk is local to this test, so background writing has to end before it goes away.
    platform::PictureFiles::Finish();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UtilsTest, ADeleteRightAfterASaveIsNotUndoneByTheWaitingWrite) {
    test::SlowDisk disk(folder / "slow", folder / "cache");
    platform::ServicesScope slow{{.storage = &disk, .device = &device}};
    Utils::SaveImageToLocal(RedPicture(folder / "red.png"), "photo");
    ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the picture
    // The delete may have to wait for the write the disk is holding. A release placed after it on
    // this thread might then never be reached, so another thread does it.
    std::thread releaser([&disk] { disk.Release(); });
    Utils::DeleteFileFromLocal("photo.jpg");
    releaser.join();
    // Lets any write still waiting run first; otherwise the file could come back after the check
    // had passed.
    platform::PictureFiles::Flush();
    EXPECT_FALSE(std::filesystem::exists(folder / "slow" / "photo.jpg"));
    EXPECT_FALSE(Utils::CheckFileFromLocal("photo.jpg"));
    EXPECT_FALSE(disk.GaveUp());
    platform::PictureFiles::Finish();
}

// The three failures are told apart by their log lines: no sprite to save, no file to load, and a
// file that is there but cannot be decoded. The last one needs the name "broken.jpg" on disk to be
// found as "broken".
TEST_F(UtilsTest, ImageFailuresAreLogged) {
    Utils::SaveImageToLocal(std::nullopt, "nothing");
    EXPECT_FALSE(Utils::LoadImageFromLocal("missing"));
    std::ofstream(folder / "data" / "broken.jpg") << "not a jpeg";
    EXPECT_FALSE(Utils::LoadImageFromLocal("broken"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "WARNING: Util.SaveImageToLocal sprite not found, thus not saved",
                               "WARNING: Util.LoadImageFromLocal no image file found",
                               "ERROR loading Util.LoadImageFromLocal"}));
}

}  // namespace
}  // namespace halden
