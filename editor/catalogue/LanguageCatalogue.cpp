#include "editor/catalogue/LanguageCatalogue.h"

#include <array>

namespace {

constexpr CatalogueEntry kCoreLanguage[] = {
    {L"if then else endif", L"Condition. Always need to end with endif", L"if a==1 then\n   // your code\nendif"},
    {L"for to [step] next", L"Loop example: for i=0 to 10 ... next i", L"for i=0 to 10 step 2\n   //your code\nnext i"},
    {L"break", L"Jump out of for...next loop. Must be used inside the loop", L""},
    {L"continue", L"Continue with the next iteration of the for...next loop", L""},
    {L"label:", L"label for goto or gosub, for example progend:", L""},
    {L"goto label", L"Go to a label", L""},
    {L"gosub label", L"Go to a subroutine marked by label. Return with 'return'", L""},
    {L"return", L"Return from a subroutine called by gosub. Main program needs to have 'end' defined", L""},
    {L"end", L"End of main script (usually before definition of subroutines)", L""},
    {L"print", L"Print to OUTPUT / output window. Use , for multiple parameters", L"print \"Text \", n"},
    {L"println", L"Print to OUTPUT / output window + new line. Use , for multiple parameters", L"println \"Text \", n"},
    {L"OUTPUT", L"A string variable that has the result of all print commands from the start of the script", L""},
    {L"trace", L"Print to output window in script editor. Use , for multiple parameters", L"trace \"Text \", n"},
    {L"declare as", L"Declare variable of certain type. Valid are INTEGER, FLOAT, STRING", L"declare sVar as STRING"},
    {L"terminate", L"terminate and return from script quietly", L""},
    {L"throw", L"Throw an user error, can be expression or string", L"throw \"I had enough\""},
};

constexpr CatalogueEntry kConversionFunctions[] = {
    {L"INT(float)", L"Whole number part of a number, cut toward zero: INT(2.7) is 2", L""},
    {L"FLT(int)", L"The number as a float: FLT(3) is 3.0", L""},
    {L"CHAR(int)", L"One-character string of a character code: CHAR(65) is \"A\"", L""},
    {L"ASC(string)", L"Character code of the first character of a string: ASC(\"A\") is 65", L""},
    {L"STR(number)", L"The number as a string: STR(1.5) is \"1.500000\"", L""},
    {L"VAL(string)", L"The number a string holds, int or float: VAL(\"12\") is 12, VAL(\"abc\") is 0", L""},
    {L"Format(int,minWidth)", L"Number as a string padded with zeros: Format(7,3) is \"007\"", L""},
    {L"TYPE(variable)", L"Type of a variable: INTEGER, FLOAT, STRING, REFERENCE, or 0 when it has no value", L""},
    {L"ARRAY(nFrom,nTo,set)", L"Array with the indexes nFrom to nTo, every element set to set",
     L"a[] = ARRAY(0, 9, 0)"},
    {L"FIRST(array[])", L"Lowest index of an array", L"a[] = {4, 5, 6}\nnCount = LAST(a[]) - FIRST(a[]) + 1"},
    {L"LAST(array[])", L"Highest index of an array", L"a[] = {4, 5, 6}\nnCount = LAST(a[]) - FIRST(a[]) + 1"},
};

constexpr CatalogueEntry kStringFunctions[] = {
    {L"Left(string, nNum)", L"First nNum characters of a string", L""},
    {L"Right(string, nNum)", L"Last nNum characters of a string", L""},
    {L"Mid(string, nPos, nCount)", L"nCount characters from position nPos (0 is the first)", L""},
    {L"Length(string)", L"Number of characters in a string", L""},
    {L"Trim(string)", L"String without spaces, tabs and line ends at both ends", L""},
    {L"MakeUpper(string)", L"String in upper case", L""},
    {L"MakeLower(string)", L"String in lower case", L""},
    {L"Equals(string,string)", L"1 when two strings are equal ignoring case, else 0", L""},
    {L"GetCharAt(string,nPos)", L"Character at position nPos as a string (0 is the first)",
     L"sChar = GetCharAt(\"abc\", 1)"},
    {L"SetCharAt(string,char,nPos)", L"String with the character at position nPos replaced",
     L"sText = SetCharAt(\"abc\", \"Z\", 1)"},
    {L"Find(string, substring)", L"Position of the first substring, ignoring case; -1 when not found", L""},
    {L"ReverseFind(string, substring)", L"Position of the last substring, ignoring case; -1 when not found", L""},
    {L"FindOneOf(string, charSet)", L"Position of the first character that is in charSet; -1 when none is",
     L"nPos = FindOneOf(\"hello world\", \"ow\")"},
    {L"FindNumbers(string)", L"First group of digits in a string: FindNumbers(\"ab12cd34\") is \"12\"", L""},
    {L"ReverseFindNumbers(string)", L"Last group of digits in a string: ReverseFindNumbers(\"ab12cd34\") is \"34\"", L""},
    {L"Replace(string, sOld, sNew)", L"String with every sOld replaced by sNew", L""},
    {L"ReplaceNoCase(string, sOld, sNew)", L"String with every sOld replaced by sNew, ignoring case", L""},
    {L"Delete(string, nPos, nCount)", L"String with nCount characters removed from position nPos", L""},
    {L"Insert(string, nPos, sInsert)", L"String with sInsert inserted before position nPos", L""},
    {L"Reverse(string)", L"String with its characters in reverse order", L""},
    {L"IsNumeric(string)", L"1 when every character of a string is a digit, else 0", L""},
    {L"Tokenize(string,delimiter,nSkip)", L"Part number nSkip of a string cut at the delimiters; -1 gives all parts as an array", L""},
    {L"Extract(string,startTAG,endTAG,nSkip)", L"Text number nSkip found between startTAG and endTAG",
     L"sText = Extract(\"some<a>text</a>here\", \"<a>\", \"</a>\", 0)"},
    {L"SaveString(string,sFileName)", L"Saves string to FileName in Documents: /Documents/Padwright/Files/",
     L"bOK = SaveString(\"Test String\",\"filename.txt\")"},
    {L"LoadString(sFileName)", L"Loads string from File in Documents: /Documents/Padwright/Files/",
     L"string = LoadString(\"filename.txt\")"},
    {L"BASE64(string,nDir)", L"Base64 text of a string with ENCODE, the string again with DECODE",
     L"sCode = BASE64(\"Hello\", ENCODE)"},
    {L"RegexMatch(string,pattern)", L"1 when the whole string matches the regular expression, else 0",
     L"bOK = RegexMatch(\"jane.doe@example.com\", _R\"([\\w.+-]+@[\\w-]+\\.[\\w.]+)\")"},
    {L"RegexSearch(string,pattern)", L"Array of every part of the string that matches the regular expression",
     L"sFound[] = RegexSearch(\"a1 b22 c333\", _R\"(\\d+)\")"},
};

constexpr CatalogueEntry kTimeFunctions[] = {
    {L"GetTime()", L"Current time as a string", L""},
    {L"GetDate()", L"Current date as a string", L""},
    {L"GetTickCount()", L"Milliseconds counter, for measuring time", L""},
    {L"TimeElapsed(nTickCount)", L"Milliseconds passed since nTickCount was read with GetTickCount()", L""},
};

constexpr CatalogueEntry kMathFunctions[] = {
    {L"MIN(nNum, nNum)", L"The smaller of two numbers", L""},
    {L"MAX(nNum, nNum)", L"The larger of two numbers", L""},
    {L"RND(nMin, nMax)", L"Random whole number from nMin up to nMax - 1", L""},
    {L"ABS(nNumber)", L"Number without its sign", L""},
    {L"COS(nFloat)", L"Cosine of an angle in radians", L""},
    {L"SIN(nFloat)", L"Sine of an angle in radians", L""},
    {L"hex2dec(string)", L"Number of a hexadecimal string: hex2dec(\"FF\") is 255", L""},
    {L"dec2hex(int)", L"Hexadecimal string of a number: dec2hex(255) is \"FF\"", L""},
};

constexpr CatalogueEntry kSpecialFunctions[] = {
    {L"GetClipboardText()", L"Text on the clipboard", L""},
    {L"SetClipboardText(string)", L"Puts text on the clipboard", L""},
    {L"SendKeyStroke(string)", L"Send a single keystroke. ex: \"ALT CTRL K\" or \"SHIFT 0x22\"", L""},
    {L"SendText(string)", L"Send a text to current application. ex: \"Auto Type TEXT\"", L""},
    {L"CallMacroBlock(string)", L"Quit Script and call Macro Block 'string'. Block must be below Script!", L""},
    {L"DisplayText(string)", L"Displays string briefly on Screen", L""},
    {L"SaveVarTable(string)", L"Saves all current local and global variables into XML file", L""},
    {L"LoadVarTable(string)", L"Load local and global variables from XML file", L""},
    {L"SendMIDI(MIDImsg,Channel,ctrlNum,ctrlValue)", L"Send MIDI message to current device",
     L"SendMIDI(NOTE_ON,1,MIDInote,3)"},
    {L"DefineSlider(nX,nY,nW,nH)", L"Define on-screen horizontal slider. (Use Tools-Slider Helper)",
     L"nSliderID = DefineSlider(500,600,100,20)"},
    {L"DefineSliderY(nX,nY,nW,nH)", L"Define on-screen vertical slider. (Use Tools-Slider Helper)",
     L"nSliderID = DefineSliderY(500,600,20,100)"},
    {L"SetSliderPos(nSliderID,fPos)", L"Click on virtual slider at fPos (0..100)", L""},
    {L"SetSliderPosDL(nSliderID,fPos,nDelay)", L"Click on virtual slider at fPos (0..100) with delay", L""},
};

static_assert(std::size(kCoreLanguage) + std::size(kConversionFunctions) + std::size(kStringFunctions) +
                  std::size(kTimeFunctions) + std::size(kMathFunctions) + std::size(kSpecialFunctions) ==
              80);

constexpr std::array<CatalogueGroup, 6> kGroups = {{
    {L"Core Language", 0xFFF3F1, kCoreLanguage},
    {L"Conversion Functions", 0xFEEDFE, kConversionFunctions},
    {L"String Functions", 0xF2F2FF, kStringFunctions},
    {L"Time Functions", 0xEBFAFF, kTimeFunctions},
    {L"Math Functions", 0xF9F6E6, kMathFunctions},
    {L"Special Functions", 0xE8D6ED, kSpecialFunctions},
}};

}  // namespace

std::span<const CatalogueGroup> LanguageCatalogue() { return kGroups; }

const wchar_t* CatalogueInsertText(const CatalogueEntry& entry)
{
    return *entry.example ? entry.example : entry.syntax;
}
