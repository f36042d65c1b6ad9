// Any text through ShowSignature, and random typing in the manual removal
// window's signature field followed by its run button, on the real main
// window over a scripted probe: nothing crashes, the only error is the
// conversion error of the first position that is no digit, and the stored
// signature never changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "Debug.h"
#include "Error.h"
#include "FakeProbe.h"
#include "Main.h"
#include "Traces.h"
#include "TraceSignatures.h"
#include "WindowTest.h"

namespace ui = quellix::ui;
using quellix::Tfrm_Main;
using quellix::testing::FakeProbe;

namespace {

// Feeds random text to the main window's signature report and checks the message boxes against a
// prediction worked out from the text alone. SetUp builds the window over a probe that finds one
// file trace. One test passes raw bytes straight to ShowSignature, the other edits the manual
// window's field through window messages and calls its button handler. In both, a round empties
// boxes, makes the call inside Guarded, then compares boxes with ExpectedError and the stored
// signature with found. The seeds are fixed.
class SignatureStress : public quellix::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // One trace found, so the stored signature is not the clean one.
        probe.fileFlag = "1";
        quellix::MainServices services{.computerName = [] { return std::string("HOST"); },
                                       .userName = [] { return std::string("user"); },
                                       .localAddress = [] { return std::string(); },
                                       .fileVersion = [](const std::string&) { return std::string("1.0"); },
                                       .loadAutoExitSettings = nullptr};
        main = &ui::App().CreateForm<Tfrm_Main>(probe, services);
        // The baseline for every later comparison with found; a fatal failure here keeps the test
        // body from running.
        ASSERT_EQ(main->StoredSignature(), quellix::testing::With({{quellix::kFileTrace, '1'}}));
    }
    void TearDown() override {
        // The form was created over probe, a member of this fixture, so it is destroyed while
        // probe still exists; main dangles from here on.
        ui::App().DestroyForms();
        WindowTest::TearDown();
    }

    // What the report must say for a signature: the first position that is
    // missing or no digit, or nothing.
    static std::string ExpectedError(const std::string& s) {
        // Stops at the first bad position: "0x1" gives the error for x, whatever follows it.
        // Characters beyond TraceCount are not looked at, so a stray letter there predicts no
        // error.
        for (size_t n = 0; n < static_cast<size_t>(quellix::testing::TraceCount()); ++n) {
            const std::string c = n < s.size() ? s.substr(n, 1) : std::string();
            if (c.empty() || c[0] < '0' || c[0] > '9')
                return quellix::FormatError(quellix::errors::kNotValidInteger, c) + ".";
        }
        return std::string();
    }

    FakeProbe probe;
    Tfrm_Main* main = nullptr;
    const std::string found = quellix::testing::With({{quellix::kFileTrace, '1'}});
};

TEST_F(SignatureStress, AnyTextThroughShowSignature) {
    std::mt19937 random(1251);
    int errorsSeen = 0, shownWhole = 0;
    for (int i = 0; i < 10000; ++i) {
        std::string s(random() % 13, '\0');
        for (auto& c : s) {
            const unsigned r = random() % 10;
            // Of ten values of r, six give 0 to 2, two give any digit and two give any byte, NUL
            // included. With evenly random bytes, a text with digits in all positions would hardly
            // ever come up.
            c = static_cast<char>(r < 6 ? '0' + random() % 3 : r < 8 ? '0' + random() % 10 : random() % 256);
        }
        boxes.clear();
        ui::App().Guarded([&] { main->ShowSignature(s); });
        const std::string expected = ExpectedError(s);
        if (expected.empty()) {
            ASSERT_TRUE(boxes.empty()) << "case " << i << ": " << boxes[0].text;
            ++shownWhole;
        } else if (expected[1] == '\0') {
            // A NUL cuts the message, as the message box would cut its text.
            ASSERT_EQ(boxes.size(), 1u) << "case " << i;
            // Only the opening quote is sure to precede the NUL, so only it is compared. A missing
            // position gives two adjacent quotes, not a NUL at index 1, and is compared in full
            // below.
            ASSERT_EQ(boxes[0].text.substr(0, 1), "'") << "case " << i;
            ++errorsSeen;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << "case " << i;
            ASSERT_EQ(boxes[0].text, expected) << "case " << i;
            ++errorsSeen;
        }
        ASSERT_EQ(main->StoredSignature(), found) << "showing stored something, case " << i;
        if (i % 100 == 0) ui::App().ProcessMessages();
    }
    std::printf("10000 texts of 0 to 12 bytes: %d shown whole, %d stopped with the conversion error, no other error\n",
                shownWhole, errorsSeen);
}

TEST_F(SignatureStress, TypedSignaturesInTheManualWindow) {
    quellix::Tfrm_Debug& debug = quellix::ShowDebugWindow(main->Signature());
    HWND edit = debug.mtd_Signatur->Handle();
    std::mt19937 random(866);
    std::set<std::string> texts;
    int errorsSeen = 0;
    const WPARAM keys[] = {VK_DELETE, VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_BACK};
    // The field is not reset between rounds: each session edits what the last one left, so a
    // failing case depends on the rounds before it.
    for (int i = 0; i < 10000; ++i) {
        SetFocus(edit);
        // A caret in n characters has n + 1 places, the one after the last included.
        const unsigned places = static_cast<unsigned>(quellix::testing::TraceCount()) + 1;
        for (int a = 0, actions = 1 + random() % 12; a < actions; ++a) {
            switch (random() % 6) {
            case 0:
            case 1:
            case 2: SendMessageA(edit, WM_CHAR, '0' + random() % 10, 1); break;
            case 3: SendMessageA(edit, WM_CHAR, random() % 256, 1); break;
            case 4: {
                const WPARAM key = keys[random() % 6];
                // Sent straight to the control, the key passes no TranslateMessage, so VK_BACK
                // brings no WM_CHAR with it; a backspace character can only come from the random
                // bytes above.
                SendMessageA(edit, WM_KEYDOWN, key, 1);
                SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
                break;
            }
            // The two ends are drawn separately: equal ones just place the caret, and the start
            // may lie after the end.
            default: SendMessageA(edit, EM_SETSEL, random() % places, random() % places); break;
            }
        }
        const std::string typed = debug.mtd_Signatur->MaskedText();
        // With the full length guaranteed, ExpectedError cannot meet a missing position below.
        ASSERT_EQ(typed.size(), static_cast<size_t>(quellix::testing::TraceCount())) << "case " << i;
        for (char c : typed) ASSERT_TRUE((c >= '0' && c <= '9') || c == ' ') << "case " << i << ": '" << typed << "'";
        texts.insert(typed);
        boxes.clear();
        ui::App().Guarded([&] { debug.btn_SignaturClick(); });
        const std::string expected = ExpectedError(typed);
        if (expected.empty()) {
            ASSERT_TRUE(boxes.empty()) << "case " << i << ": " << boxes[0].text;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << "case " << i;
            // Only digits and blanks got this far, so the first position that is no digit must be
            // a blank, and one fixed text covers every failing case.
            ASSERT_EQ(boxes[0].text, "' ' is not a valid integer value.") << "case " << i;
            ++errorsSeen;
        }
        ASSERT_EQ(main->StoredSignature(), found) << "case " << i;
        if (i % 100 == 0) ui::App().ProcessMessages();
    }
    std::printf("10000 typing sessions: %zu different texts, every one %d digits or blanks; %d stopped with "
                "\"' ' is not a valid integer value\", no other error\n",
                texts.size(), quellix::testing::TraceCount(), errorsSeen);
}

}  // namespace
