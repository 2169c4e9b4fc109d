// The extra columns a file manager may show beside the plug-in's entries:
// the fields, their types and the answers of a value request.
#pragma once

namespace seedcraft::abi {

// Field types; a list of fields ends with FT_NOMOREFIELDS.
inline constexpr int FT_NOMOREFIELDS = 0;
inline constexpr int FT_NUMERIC_32 = 1;
inline constexpr int FT_BOOLEAN = 6;
inline constexpr int FT_STRINGW = 11;

// Answers of a value request other than a type.
inline constexpr int FT_NOSUCHFIELD = -1;
inline constexpr int FT_FILEERROR = -2;
inline constexpr int FT_FIELDEMPTY = -3;

// The fields, by the index the host asks with.
enum ContentField : int {
    kOrderField = 0,       // the author's order: the number the name on disk begins with, else a place after the largest
    kNameOnDiskField = 1,  // the template's own name, before any hiding or expansion
    kExpandedField = 2,    // whether a copy gets the variables in its text expanded
    kContentFieldCount = 3,
};

}  // namespace seedcraft::abi
