// The dialog template text: what a good template gives, and each fault named with its line.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/resource_text.h"

namespace {

bool Parse(const std::string& text, DialogTemplate& out, std::string* error) {
    return ParseDialogText(text.data(), text.size(), out, error);
}

TEST(DialogTemplateText, GivesCaptionClassFontPlaceAndControls) {
    const std::string text = "# comment\n"
                             "DIALOG 50, 40, 112, 86\n"
                             "CAPTION \"Date \"\n"
                             "class \"bordlg\"\n"
                             "FONT 8 \"Helv\"\n"
                             "STYLE WS_POPUP | WS_CAPTION|DS_MODALFRAME\n"
                             "BEGIN\n"
                             "  CONTROL \"&Day\" -1 \"BorStatic\" 0 8 11 24 8\n"
                             "  CONTROL \"\" 101 \"EDIT\" WS_BORDER|WS_TABSTOP|ES_RIGHT|0x80 34 10 "
                             "22 12\n"
                             "END\n";
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(Parse(text, t, &error)) << error;
    EXPECT_EQ(t.caption, "Date ");
    EXPECT_EQ(t.className, "bordlg");
    EXPECT_EQ(t.fontName, "Helv");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{50, 40, 112, 86}));
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].text, "&Day");
    EXPECT_EQ(t.items[0].id, 0xFFFF);
    EXPECT_EQ(t.items[1].className, "EDIT");
    EXPECT_EQ(t.items[1].id, 101);
    EXPECT_EQ(t.items[1].style, WS_BORDER | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL);
    EXPECT_EQ((std::vector<int>{t.items[1].x, t.items[1].y, t.items[1].cx, t.items[1].cy}),
              (std::vector<int>{34, 10, 22, 12}));
}

struct Fault {
    const char* name;
    const char* text;
    const char* message; // a part of the error
};

class DialogTemplateFaults : public testing::TestWithParam<Fault> {};

TEST_P(DialogTemplateFaults, AreNamedWithTheirLine) {
    DialogTemplate t;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().text, t, &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Text, DialogTemplateFaults,
    testing::Values(
        Fault{"Empty", "# nothing\n", "empty"},
        Fault{"NoDialogFirst", "CAPTION \"x\"\n", "line 1: the template must start with DIALOG"},
        Fault{"ShortDialog", "DIALOG 1 2 3\n", "line 1: DIALOG needs"},
        Fault{"UnknownStatement", "DIALOG 0 0 1 1\nCOLOUR 3\n", "line 2: unknown statement"},
        Fault{"BadStyle", "DIALOG 0 0 1 1\nSTYLE WS_POPUP|WS_NOPE\n", "line 2: STYLE"},
        Fault{"ControlTooShort", "DIALOG 0 0 1 1\nBEGIN\nCONTROL \"\" 1 \"EDIT\" 0 1 2 3\nEND\n",
              "line 3: CONTROL needs"},
        Fault{"ControlBadId", "DIALOG 0 0 1 1\nBEGIN\nCONTROL \"\" x \"EDIT\" 0 1 2 3 4\nEND\n",
              "line 3: CONTROL: \"x\" is not an id"},
        Fault{"NoEnd", "DIALOG 0 0 1 1\nBEGIN\n", "no END"},
        Fault{"AfterEnd", "DIALOG 0 0 1 1\nBEGIN\nEND\nCAPTION \"x\"\n", "line 4: text after END"},
        Fault{"UnclosedText", "DIALOG 0 0 1 1\nCAPTION \"x\n", "line 2: a text has no closing"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace
