/*
 * Tests that File Update opens from the File Maintenance menu by keyboard alone: Down selects the
 * second option and Return starts it. A month prompt comes first, then the empty-database message,
 * then the File Update screen with the menu's caption and header. Tab is pressed until the Exit
 * button is focused, and Return closes the screen. The queued handlers and message must appear in
 * that order for verifyDone to pass.
 */
#include <gtest/gtest.h>

#include "billing/month_prompt.h"
#include "forms/keys.h"
#include "support/menu_fixture.h"
#include "update/file_update.h"

namespace tav::update {
namespace {

using forms::key::Down;
using forms::key::Return;
using forms::key::Tab;

class OpenFromMenu : public testing::MenuFixture {};

TEST_F(OpenFromMenu, FileUpdateOpensByKeyboardWithTheMenusCaptionAndHeader) {
    auto& menu = openFileMaint();
    menu.setHeader("ACME TRADING", "12 MAIN ST PASIG CITY", "December 7, 2026", "9:5");
    ui.onModal<billing::MonthPrompt>("MonthPrompt", [](billing::MonthPrompt& prompt) {
        prompt.typeText("112026");
        prompt.pressKey(Return);
    });
    ui.expectMsg("Database has no records (empty).");
    ui.onModal<FileUpdateScreen>("FileUpdateScreen", [](FileUpdateScreen& form) {
        EXPECT_EQ(form.caption, "KORVANE");
        EXPECT_EQ(form.header.employerNameLabel.caption, "ACME TRADING");
        EXPECT_EQ(form.header.employerAddressLabel.caption, "12 MAIN ST PASIG CITY");
        EXPECT_EQ(form.header.dateLabel.caption, "December 7, 2026");
        EXPECT_EQ(form.header.timeLabel.caption, "112026");
        EXPECT_EQ(form.activeControl(), &form.addButton);
        // Add -> Update ... Find -> Exit, as Tab walks the enabled buttons.
        while (form.activeControl() != &form.exitButton) form.pressKey(Tab);
        form.pressKey(Return);
        EXPECT_FALSE(form.isLoaded());
    });
    // Down moves the selection from the first option to the second, which is File Update.
    menu.pressKey(Down);
    ASSERT_TRUE(menu.secondOption.value());
    menu.pressKey(Return);
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible()) << "the menu stays open for the next choice";
}

}  // namespace
}  // namespace tav::update
