/*
 * Checks the message box and link helpers against a headless shell that records boxes and links
 * instead of showing or opening them. Each test installs its own platform first, so the helpers
 * reach that shell and its records start empty.
 */
#include "framework/window/ErrorBox.h"

#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ErrorBox, FormatsTheMessageAndShowsItWithoutCaption) {
    const auto fake = platform::HeadlessPlatform::install();
    EXPECT_EQ(ErrorBox("Error: file %s not found!", "clp/but7.clp"), 1);
    EXPECT_EQ(ErrorBox("Error loading confiruration.\n Please reinstall."), 1);
    ASSERT_EQ(fake.shell.boxes().size(), 2u);
    EXPECT_EQ(fake.shell.boxes()[0].caption, "");
    EXPECT_EQ(fake.shell.boxes()[0].text, "Error: file clp/but7.clp not found!");
    EXPECT_EQ(fake.shell.boxes()[1].text, "Error loading confiruration.\n Please reinstall.");
}

TEST(ErrorBox, ALongMessageIsCutAt1023Characters) {
    const auto fake = platform::HeadlessPlatform::install();
    const std::string path(2000, 'p');
    ErrorBox("Error: file %s not found!", path.c_str());
    const std::string& text = fake.shell.boxes().at(0).text;
    EXPECT_EQ(text.size(), 1023u);
    // The limit applies to the finished message, so the fixed words in front of the path count
    // towards the 1023.
    EXPECT_EQ(text, ("Error: file " + path).substr(0, 1023));
}

TEST(ErrorBox, TheExitAfterItGoesThroughTheShell) {
    const auto fake = platform::HeadlessPlatform::install();
    try {
        ErrorBox("File i1.clp not found!!!");
        platform::shell().exit(255);
        // Reached only if exit comes back. The headless shell throws instead of ending the
        // process, which lets the test read the code.
        FAIL() << "exit returned";
    } catch (const platform::HeadlessShell::Exit& exit) {
        EXPECT_EQ(exit.code, 255);
    }
    EXPECT_EQ(fake.shell.boxes().size(), 1u);
}

TEST(ShellOpen, HandsTheLinkToTheShellUnchangedAndReportsItsResult) {
    const auto fake = platform::HeadlessPlatform::install();
    const char* link = "https://example.org/top10?score=1&name=a b;rm -rf ~";
    EXPECT_TRUE(ShellOpen(link));
    fake.shell.setOpenLinkResult(false);
    EXPECT_FALSE(ShellOpen("https://example.org/?r=qzl"));
    EXPECT_FALSE(ShellOpen(nullptr));
    // Three calls leave two entries, so the null link was never recorded by the shell.
    EXPECT_EQ(fake.shell.links(), (std::vector<std::string>{link, "https://example.org/?r=qzl"}));
}

} // namespace
