// The program's own table of code page 1251 against the system's: each byte
// widens to what MultiByteToWideChar(1251) gives (0x98, which the code page
// leaves unassigned, included; below 0x80 the kit takes ASCII), and narrows
// back as WideCharToMultiByte(1251) narrows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Text.h"

namespace ui = quellix::ui;

namespace {

TEST(ProgramLanguage, TheTableOf1251AgreesWithTheSystemForEveryByte) {
    ASSERT_EQ(ui::ProgramCodePage(), 1251u);
    for (int b = 0; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        WCHAR system = 0;
        ASSERT_EQ(MultiByteToWideChar(1251, 0, &byte, 1, &system, 1), 1);
        const std::wstring own = ui::Widen(std::string(1, byte), 1251);
        EXPECT_EQ(own, std::wstring(1, system)) << std::hex << "byte 0x" << b;
        char back = 0;
        ASSERT_EQ(WideCharToMultiByte(1251, 0, &system, 1, &back, 1, nullptr, nullptr), 1);
        EXPECT_EQ(ui::Narrow(own, 1251), std::string(1, back)) << std::hex << "byte 0x" << b;
    }
}

}  // namespace
