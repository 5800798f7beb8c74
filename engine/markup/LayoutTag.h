// The tag reader of the layout side: the driver hands it every tag inside the frame's HTML
// range; it fills a TagRecord for the tags that make elements and pushes or pops the style
// values of the current StyleContext for the tags that change the style or the alignment.
#pragma once

#include <cstddef>
#include <string>

struct StyleContext;
struct TagRecord;

// A tag word keeps at most 63 bytes, an attribute text at most 2047.
inline constexpr size_t kLayoutTagWordMax = 63;
inline constexpr size_t kLayoutTagAttributesMax = 2047;

// The upper-cased tag word at the start of tag ("/P" for an end tag); *rest is set to what
// follows it.
std::string ReadLayoutTagWord(const char* tag, const char** rest);
// The attribute text that follows the word: up to the first angle bracket outside double quotes,
// control bytes turned to blanks, quotes kept, cut on a character boundary.
std::string ReadLayoutTagAttributes(const char* rest);

// Whether the layout side knows a tag word (upper-cased, "/" before an end tag's): a tag that
// makes an element, a combined-character group, an object or a style change. Every other tag
// inside the HTML range is dropped, with its attributes.
bool IsLayoutTagWord(const std::string& word);

// Clears record and fills it from tag, the text between '<' and '>'. Unknown words give code 0
// and change nothing. With no context only HTML, HEAD, BODY and their end tags are recognised
// and no stack is touched. An object tag's record owns texts: ReleaseTagRecord frees them.
void ParseMarkupTag(StyleContext* context, const char* tag, TagRecord* record);
