// The window program's language as the widget layer needs it: the code page
// and character set of its texts, and the Russian keyboard (ЙЦУКЕН) by which
// an access key answers on the key its letter sits on.
#include <windows.h>

#include "Texts.h"
#include "Text.h"

namespace quellix::texts {

void UseProgramLanguage() {
    ui::SetProgramText(1251, RUSSIAN_CHARSET);
    ui::SetProgramKeyboard({
        {'Q', 'Й', 'й'}, {'W', 'Ц', 'ц'}, {'E', 'У', 'у'}, {'R', 'К', 'к'}, {'T', 'Е', 'е'},
        {'Y', 'Н', 'н'}, {'U', 'Г', 'г'}, {'I', 'Ш', 'ш'}, {'O', 'Щ', 'щ'}, {'P', 'З', 'з'},
        {VK_OEM_4, 'Х', 'х'}, {VK_OEM_6, 'Ъ', 'ъ'},
        {'A', 'Ф', 'ф'}, {'S', 'Ы', 'ы'}, {'D', 'В', 'в'}, {'F', 'А', 'а'}, {'G', 'П', 'п'},
        {'H', 'Р', 'р'}, {'J', 'О', 'о'}, {'K', 'Л', 'л'}, {'L', 'Д', 'д'}, {VK_OEM_1, 'Ж', 'ж'},
        {VK_OEM_7, 'Э', 'э'},
        {'Z', 'Я', 'я'}, {'X', 'Ч', 'ч'}, {'C', 'С', 'с'}, {'V', 'М', 'м'}, {'B', 'И', 'и'},
        {'N', 'Т', 'т'}, {'M', 'Ь', 'ь'}, {VK_OEM_COMMA, 'Б', 'б'}, {VK_OEM_PERIOD, 'Ю', 'ю'},
        {VK_OEM_3, 'Ё', 'ё'},
    });
}

}  // namespace quellix::texts
