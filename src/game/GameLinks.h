#pragma once

// The web addresses the side panel's link buttons open: the project's home
// page (twice) and its greeting-card page. Every address the game opens
// stands here.

inline constexpr char g_siteLink[] = "https://lumavale.org/?r=qzl";
inline constexpr char g_siteLink2[] = "https://lumavale.org/?r=qzl";
inline constexpr char g_cardLink[] = "https://lumavale.org/cards/?r=qzl";
