#pragma once

// The piece pictures of the data set: clp/set01/000.clp is the joker, 001 to
// 039 the ordinary pictures a skin names (skin k is picture k + 1).
constexpr char kPiecePicturePath[] = "clp/set01/%03d.clp";

// How many ordinary pictures the folder holds: the numbers from 1 up to the
// first file missing, never beyond the pictures a skin can name.
int PiecePictureFileCount();
