// The built-in functions of the interpreter, shared by its Basic*.cpp files only: the form of a
// handler, the handlers of each family, and the argument conversions they all use. The table
// that ties names to argument rules and handlers is in BasicBuiltins.cpp.
#pragma once

#include "script/interpreter/Basic.h"
#include "script/interpreter/BasicNumbers.h"

#include <string>
#include <string_view>

// One call of a built-in, its arguments already parsed. Handlers set the type and the value
// field of that type in out and leave its other fields as they are.
struct BuiltInCall {
    _Variable& out;
    _Variable args[4];
    int count = 0;  // arguments given; only RND takes a varying number
};

using BuiltInHandler = void (*)(CBasic& basic, BuiltInCall& call);

// ---- Argument conversions -----------------------------------------------------------------------

// An integer as float, a float as it is, 0.0 for a string or a reference.
inline float NumericValue(const _Variable& value) { return value.GetFloat(); }
// The numeric value truncated toward zero: integers pass through single precision.
inline int TruncatedValue(const _Variable& value) { return scriptmath::FloatToInt(value.GetFloat()); }
// An integer as it is, a float truncated, 0 for a string or a reference.
inline int IntegerValue(const _Variable& value) { return value.GetInt(); }

inline void SetInt(_Variable& out, int value)
{
    out.type = VAR_INT;
    out.iValue = value;
}
inline void SetFloat(_Variable& out, float value)
{
    out.type = VAR_FLOAT;
    out.fValue = value;
}
inline void SetString(_Variable& out, std::string text)
{
    out.type = VAR_STRING;
    out.text = std::move(text);
}
// out becomes the temporary array "_TEMP_[]".
void SetTempArrayResult(_Variable& out);

// ---- Shared by the scalar built-ins and the element-wise engine ----------------------------------

// One step of the RND generator on the interpreter's state: lo up to hi - 1.
int DrawRandom(CBasic& basic, int lo, int hi);
// CHAR: one byte, the magnitude of the number modulo 255.
std::string CharFromCode(int code);
// ASC: the first byte as a signed 8-bit number, 0 for an empty text.
int FirstByteCode(std::string_view text);
// strtol in base 10 as the 32-bit runtime reads it, and strtod rounded to single precision.
int ParseLong(std::string_view text);
float ParseFloat(std::string_view text);

// Case of narrow text: UTF-8 letters where the other case has the same length in bytes (so that
// positions found in a lower-cased copy hold in the original), else ASCII letters only. With a
// pace, the work is counted as it goes.
std::string LowerCased(std::string_view text, TextPace* pace = nullptr);
std::string UpperCased(std::string_view text, TextPace* pace = nullptr);

// Parts of texts; positions and counts in bytes.
std::string LeftPart(const std::string& text, int count);
std::string RightPart(const std::string& text, int count);
std::string MidPart(const std::string& text, int position, int count);
int FindNoCase(const std::string& text, const std::string& part);
int FindOneOfNoCase(const std::string& text, const std::string& set);
std::string ReplaceAll(std::string text, const std::string& oldPart, const std::string& newPart, TextPace& pace);
std::string ReversedText(std::string text);
std::string CharAt(const std::string& text, int position);
std::string WithCharAt(std::string text, const std::string& character, int position);
std::string DeletePart(std::string text, int position, int count);
std::string InsertPart(const std::string& text, int position, const std::string& inserted, TextPace& pace);
std::string TrimmedText(const std::string& text);
std::string FirstNumberRun(const std::string& text);
std::string LastNumberRun(const std::string& text);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Occurrence number k (from 0) of the text between the tags; "" when there are fewer.
std::string ExtractNth(const std::string& text, const std::string& start, const std::string& end, int k);

// ---- Handlers, by family -------------------------------------------------------------------------

// Numbers, conversions and colours (BasicBuiltinsNumeric.cpp).
void BuiltInRnd(CBasic&, BuiltInCall&);
void BuiltInInt(CBasic&, BuiltInCall&);
void BuiltInFlt(CBasic&, BuiltInCall&);
void BuiltInChar(CBasic&, BuiltInCall&);
void BuiltInAsc(CBasic&, BuiltInCall&);
void BuiltInStr(CBasic&, BuiltInCall&);
void BuiltInVal(CBasic&, BuiltInCall&);
void BuiltInFormat(CBasic&, BuiltInCall&);
void BuiltInAbs(CBasic&, BuiltInCall&);
void BuiltInSin(CBasic&, BuiltInCall&);
void BuiltInCos(CBasic&, BuiltInCall&);
void BuiltInMin(CBasic&, BuiltInCall&);
void BuiltInMax(CBasic&, BuiltInCall&);
void BuiltInRgb(CBasic&, BuiltInCall&);
void BuiltInGetRValue(CBasic&, BuiltInCall&);
void BuiltInGetGValue(CBasic&, BuiltInCall&);
void BuiltInGetBValue(CBasic&, BuiltInCall&);
void BuiltInHex2Dec(CBasic&, BuiltInCall&);
void BuiltInDec2Hex(CBasic&, BuiltInCall&);

// Whole arrays (BasicBuiltinsArray.cpp).
void BuiltInFirst(CBasic&, BuiltInCall&);
void BuiltInLast(CBasic&, BuiltInCall&);
void BuiltInArray(CBasic&, BuiltInCall&);

// Texts (BasicBuiltinsString.cpp).
void BuiltInLeft(CBasic&, BuiltInCall&);
void BuiltInRight(CBasic&, BuiltInCall&);
void BuiltInMid(CBasic&, BuiltInCall&);
void BuiltInLength(CBasic&, BuiltInCall&);
void BuiltInMakeUpper(CBasic&, BuiltInCall&);
void BuiltInMakeLower(CBasic&, BuiltInCall&);
void BuiltInFind(CBasic&, BuiltInCall&);
void BuiltInFindOneOf(CBasic&, BuiltInCall&);
void BuiltInReverseFind(CBasic&, BuiltInCall&);
void BuiltInReplace(CBasic&, BuiltInCall&);
void BuiltInReplaceNoCase(CBasic&, BuiltInCall&);
void BuiltInReverse(CBasic&, BuiltInCall&);
void BuiltInGetCharAt(CBasic&, BuiltInCall&);
void BuiltInSetCharAt(CBasic&, BuiltInCall&);
void BuiltInTokenize(CBasic&, BuiltInCall&);
void BuiltInExtract(CBasic&, BuiltInCall&);
void BuiltInDelete(CBasic&, BuiltInCall&);
void BuiltInInsert(CBasic&, BuiltInCall&);
void BuiltInEquals(CBasic&, BuiltInCall&);
void BuiltInIsNumeric(CBasic&, BuiltInCall&);
void BuiltInFindNumbers(CBasic&, BuiltInCall&);
void BuiltInReverseFindNumbers(CBasic&, BuiltInCall&);
void BuiltInTrim(CBasic&, BuiltInCall&);
void BuiltInRegexMatch(CBasic&, BuiltInCall&);
void BuiltInRegexSearch(CBasic&, BuiltInCall&);

// Script data files (BasicBuiltinsFile.cpp).
void BuiltInSaveString(CBasic&, BuiltInCall&);
void BuiltInLoadString(CBasic&, BuiltInCall&);
void BuiltInSaveVarTable(CBasic&, BuiltInCall&);
void BuiltInLoadVarTable(CBasic&, BuiltInCall&);

// Clipboard, time, Base64, types and sliders (BasicBuiltinsMisc.cpp).
void BuiltInGetClipboardText(CBasic&, BuiltInCall&);
void BuiltInSetClipboardText(CBasic&, BuiltInCall&);
void BuiltInGetTime(CBasic&, BuiltInCall&);
void BuiltInGetDate(CBasic&, BuiltInCall&);
void BuiltInGetTickCount(CBasic&, BuiltInCall&);
void BuiltInTimeElapsed(CBasic&, BuiltInCall&);
void BuiltInBase64(CBasic&, BuiltInCall&);
void BuiltInType(CBasic&, BuiltInCall&);
void BuiltInDefineSlider(CBasic&, BuiltInCall&);
void BuiltInDefineSliderY(CBasic&, BuiltInCall&);
