// The bridge's own logic: which HTML Help call each help request becomes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "conHTMLHelp.h"

using quellix::TconHTMLHelp;

namespace {

struct Call {
  HWND owner;
  std::string file;
  UINT command;
  DWORD_PTR data;
};

// A help bridge whose HtmlHelpA records its calls.
struct Recorder {
  std::vector<Call> calls;
  HWND owner = reinterpret_cast<HWND>(0x1234);
  std::string file = "C:\\Program Files\\Quellix\\Quellix.chm";
  TconHTMLHelp bridge{[this] { return owner; }, [this] { return file; },
                      [this](HWND o, const char* f, UINT c, DWORD_PTR d) {
                        calls.push_back({o, f ? f : "(null)", c, d});
                        return static_cast<HWND>(nullptr);
                      }};
};

}  // namespace

TEST(HandleHelp, TranslatesEveryWinHelpCommand) {
  struct Case {
    const char* name;
    uint16_t command;
    int32_t data;
    UINT hhCommand;
    DWORD_PTR hhData;
  };
  const Case cases[] = {
      {"HELP_CONTEXT keeps the topic", 0x0001, 8, 0x0F, 8},
      {"HELP_CONTEXT topic 16", 0x0001, 16, 0x0F, 16},
      {"HELP_CONTEXTPOPUP keeps the topic", 0x0008, 5, 0x0F, 5},
      {"HELP_QUIT drops the data", 0x0002, 77, 0x12, 0},
      {"HELP_CONTENTS drops the data", 0x0003, 77, 0x01, 0},
      {"HELP_FINDER keeps the data", 0x000B, 42, 0x00, 42},
      {"HELP_KEY passes the keyword's address", 0x0101, 0x00403000, 0x02, 0x00403000},
      {"HELP_KEY address above 2 GB", 0x0101, static_cast<int32_t>(0x80001000u), 0x02, 0x80001000u},
      {"unlisted 4 becomes DISPLAY_TOPIC with 0", 0x0004, 99, 0x00, 0},
      {"unlisted 0 becomes DISPLAY_TOPIC with 0", 0x0000, -1, 0x00, 0},
      {"unlisted 0xFFFF becomes DISPLAY_TOPIC with 0", 0xFFFF, 123456, 0x00, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
      EXPECT_TRUE(r.bridge.HandleHelp(c.command, c.data));
      ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].command, c.hhCommand);
    EXPECT_EQ(r.calls[0].data, c.hhData);
    EXPECT_EQ(r.calls[0].owner, r.owner);
    EXPECT_EQ(r.calls[0].file, r.file);
  }
}

TEST(HandleHelp, AsksForOwnerAndFileAtEachRequest) {
  // The links set the file name right before asking; a dialog may be in
  // front, but the owner is whatever the installer says (the main window).
  Recorder r;
  r.bridge.HandleHelp(1, 4);
  r.owner = reinterpret_cast<HWND>(0x5678);
  r.file = "D:\\moved\\Quellix.chm";
  r.bridge.HandleHelp(1, 16);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[1].owner, reinterpret_cast<HWND>(0x5678));
  EXPECT_EQ(r.calls[1].file, "D:\\moved\\Quellix.chm");
  EXPECT_EQ(r.calls[1].data, 16u);
}

TEST(HandleHelp, EmptyFileNameIsStillHandedOn) {
  // Before the first link click the name is empty; the bridge neither checks
  // nor reports, the help system decides.
  Recorder r;
  r.file.clear();
  EXPECT_TRUE(r.bridge.HandleHelp(1, 1));
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].file, "");
}
