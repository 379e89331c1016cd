#pragma once

// The web addresses the side panel's link buttons open: the project's home
// page (twice) and its greeting-card page. Every address the game opens
// stands here.

inline constexpr char g_siteLink[] = "https://lumavale.org/?r=qzl";
inline constexpr const char* g_siteLink2 = g_siteLink;
inline constexpr char g_cardLink[] = "https://lumavale.org/cards/?r=qzl";

// The score submission: the script that receives the best score of a mode
// (the encoded payload follows "e="), the tail every payload ends with, and
// the three constants of the encoding, which the receiving script shares.
inline constexpr char g_submitLinkBase[] = "https://lumavale.org/cgi-bin/topten.cgi?g=qzl&e=";
inline constexpr char g_submitTail[] = "\tqzl\texe";
inline constexpr unsigned char g_submitMask = 0xA7;
inline constexpr unsigned char g_submitStart = 0x3C;
inline constexpr unsigned char g_submitTable[10] = {0x91, 0x2E, 0xD4, 0x68, 0x07,
                                                    0xB3, 0x5F, 0xC2, 0x1A, 0x7D};
