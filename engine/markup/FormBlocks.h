// Block tags that change the form of the characters of a block: SET (stored in an option string
// instead of shown), ZENKAKU (full width), KUMIMOJI and the enclosures (combined into one
// character cell) and SOUND (a ruby reading).
#pragma once

struct InlineState;
struct InlineTagRecord;

// Removes the block's characters; with V from 1 to 99 their text (at most 1,023 bytes, cut
// between characters) becomes option string V.
void StoreSetVariable(InlineTagRecord* record);

// Every single-byte character not below 32 takes its full-width form; in vertical writing a
// full stop becomes the middle dot.
void ToFullWidthBlock(InlineTagRecord* record, int writing_direction);

// Cuts the block into runs at class changes and at the tag positions the state keeps. Each run
// of text becomes one placeholder character whose combined group (in InlineAuxList) holds the
// run, or, for KUMIMOJI in horizontal writing, is fitted into one em.
void ComposeKumimoji(const InlineState* state, InlineTagRecord* record, int writing_direction);

// Spreads or compresses the reading (the record's text, made full width) over the block's
// characters: the reading's characters go to InlineAuxList and each base character names the
// ones it carries.
void AttachRuby(InlineTagRecord* record);
