#pragma once

#include <string>

// A mode's best score sent to the score site as a web link: the payload and
// its encoding into the decimal digits of the link's query value.

// "<score> TAB <mode number> TAB <name>" followed by g_submitTail.
std::string SubmissionPayload(int score, int modeNumber, const std::string& name);

// Two check bytes (the low 8 bits of the sum of the text's bytes, and of the
// sum of each byte XOR the mask), then the text's bytes; each byte b at
// position i becomes previous XOR b XOR table[i mod 10] (previous being the
// start value, then the plain byte before), written as 3 decimal digits. The
// receiving script undoes it with the same constants (GameLinks.h).
std::string EncodeSubmission(const std::string& text);
