#pragma once
// Thumb stops of a browse's sort order: 100 values of the locator field
// spread between the lowest and the highest value in the table. One set-up,
// then exactly 100 calls of the matching next routine, back to back on one
// thread: the generators are program-wide.
#include <cstdint>
#include <string>
#include <string_view>

struct StringStopGenerator {
    std::string OVERRIDECHARACTERS;
    std::string NUMERICCHARACTERS;
    std::string SORTCHARACTERS;   // the alphabet, ascending by character code
    std::int32_t SORTCHARACTERCOUNT = 0;
    std::string STRINGROOT;
    std::int32_t STRINGROOTLEN = 0;
    std::string LOWSTRING, HIGHSTRING;  // four characters after the root
    std::int32_t LOWVALUE = 0, HIGHVALUE = 0;
    std::int32_t STEPVALUE = 0;
    std::int32_t CURRENTSTEP = 0;
};

struct RealStopGenerator {
    double LOWLIMIT = 0, HIGHLIMIT = 0, STEPVALUE = 0;
    std::int32_t CURRENTSTEP = 0;
};

extern StringStopGenerator CS;
extern RealStopGenerator CR;

// List type bits: 1 upper-case letters, 8 (with 1) lower case too, 2 the
// override punctuation, 4 the digits.
void SETUPSTRINGSTOPS(std::string_view low, std::string_view high, int size, int listtype = 1);
std::string NEXTSTRINGSTOP();
void SETUPREALSTOPS(double low, double high);
double NEXTREALSTOP();
