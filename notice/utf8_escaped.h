#pragma once
// UTF-8 to UTF-16 for notice texts. Values from 0x10000 up are not written as
// surrogate pairs but as "<zm>" + lower-case hex + "</zm>".

namespace quillon {

// Writes at most capacity - 1 units and no terminator (the destination is
// expected to be zero-filled). Returns the number of units the whole text
// converts to, written or not, or 0 on a malformed sequence; the units written
// before it stay. A null destination only counts.
int Utf8ToUtf16Escaped(char16_t* destination, int capacity, const char* text);

}  // namespace quillon
