// The desktop device: locale order, the build's identity, and addresses
// handed to the opener program as one argument, without a shell.
#include "platform/DesktopDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;

// Restores the locale variables the test changes.
class LocaleVariables {
  public:
    // An unset variable and an empty one are different states, so each is saved either as a value
    // or as nothing.
    LocaleVariables() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The text is copied because the pointer from getenv may no longer hold once setenv or
            // unsetenv touches the same variable.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~LocaleVariables() {
        for (const auto& [name, value] : saved_) {
            Set(name, value ? value->c_str() : nullptr);
        }
    }
    // A null value removes the variable, since setenv needs a real string. The 1 lets it replace a
    // value that is already there.
    static void Set(const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DesktopDeviceTest, LocaleComesFromTheFirstSetVariable) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. An empty value counts as not set, and with
    // nothing set the answer is "C".
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8"},
        {"", "", "en_GB.UTF-8", "en_GB.UTF-8"},
        {nullptr, nullptr, nullptr, "C"},
    };
    // Has to be created before the first Set, or it would save the test's values and not the
    // caller's.
    const LocaleVariables restore;
    const DesktopDevice device;
    for (const Case& c : cases) {
        LocaleVariables::Set("LC_ALL", c.lcAll);
        LocaleVariables::Set("LC_MESSAGES", c.lcMessages);
        LocaleVariables::Set("LANG", c.lang);
        EXPECT_EQ(device.SystemLocale(), c.expected);
    }
}

TEST(DesktopDeviceTest, IdentityComesFromTheBuild) {
    DesktopDevice device;
    EXPECT_EQ(device.ProductName(), "Halden");
    EXPECT_FALSE(device.AppVersion().empty());
    // Digits and dots only: "1.2.0" would pass and "1.2.0-beta" would not. An empty text would
    // pass too, hence the check above.
    EXPECT_EQ(device.AppVersion().find_first_not_of("0123456789."), std::string::npos);
    device.SetScreenSize({720, 1280});
    EXPECT_EQ(device.ScreenSize(), engine::Vector2(720, 1280));
}

// The opener is a small script that appends one line per call: the number of arguments, a bar and
// the first argument. Member order matters, since opener_ is built from folder_ and device_ from
// opener_.
class DesktopDeviceOpenTest : public ::testing::Test {
  protected:
    DesktopDeviceOpenTest() {
        // The unnamed stream closes at the end of the statement. Linux refuses to run a file that
        // is still open for writing.
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '"
                               << (folder_ / "calls").string() << "'\n";
        fs::permissions(opener_, fs::perms::owner_all);
        device_.UrlObservers().Add([this](const std::string& url) { observed_.push_back(url); });
    }

    std::string Calls() {
        // OpenURL does not wait for the program it starts, so the file is complete only once the
        // openers have ended.
        device_.WaitForOpeners();
        std::stringstream calls;
        // If the opener has not run there is no file, nothing is copied and the text stays empty.
        calls << std::ifstream(folder_ / "calls").rdbuf();
        return calls.str();
    }

    test::TemporaryFolder folder_;
    fs::path opener_ = folder_ / "opener";
    DesktopDevice device_{opener_.string()};
    std::vector<std::string> observed_;
};

TEST_F(DesktopDeviceOpenTest, AddressArrivesAsOneArgumentWithoutAShell) {
    // Packed with characters a shell acts on: a separator, ${IFS} standing for a space,
    // backquotes, $() and quotes. A shell would run the touch and create the file "pwned".
    const std::string url = "https://x.example/?a=1;touch${IFS}" + (folder_ / "pwned").string() +
                            "&b=`id` $(id) 'q\" *";
    EXPECT_TRUE(device_.OpenURL(url));
    device_.WaitForOpeners();  // keeps the two calls in order
    EXPECT_TRUE(device_.OpenURL("tel://112"));
    // The leading 1 is the argument count. An address split at its spaces would give a higher
    // number.
    EXPECT_EQ(Calls(), "1|" + url + "\n1|tel://112\n");
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
    EXPECT_EQ(observed_, (std::vector<std::string>{url, "tel://112"}));
}

TEST_F(DesktopDeviceOpenTest, DisallowedAddressIsLoggedAndDropped) {
    std::vector<std::string> warnings;
    engine::LogSubscription log([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    EXPECT_FALSE(device_.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(observed_.empty());
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the scheme in quotes, which tells the reader why the address was dropped.
    EXPECT_NE(warnings[0].find("\"file\""), std::string::npos);
}

TEST(DesktopDeviceMissingOpenerTest, MissingOpenerIsQuiet) {
    int lines = 0;
    engine::LogSubscription log([&](engine::LogLevel, const std::string&) { ++lines; });
    DesktopDevice device("halden-test-no-such-opener");
    // True means that the address was accepted, not that a program has opened it.
    EXPECT_TRUE(device.OpenURL("https://x.example"));
    device.WaitForOpeners();
    EXPECT_EQ(lines, 0);
}

TEST(DesktopDeviceHeadlessTest, WithoutAnOpenerAddressesOnlyReachObservers) {
    // An empty name starts no program, but addresses are still checked, so the file address is
    // refused and not announced.
    DesktopDevice device("");
    std::vector<std::string> observed;
    device.UrlObservers().Add([&](const std::string& url) { observed.push_back(url); });
    EXPECT_TRUE(device.OpenURL("tel://112"));
    EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(observed, std::vector<std::string>{"tel://112"});
}

}  // namespace
}  // namespace halden::platform
