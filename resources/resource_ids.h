#pragma once
// Resource numbers of the images, cursors and strings.

namespace yul::res {

// Icons
inline constexpr int IDI_MAINFRAME = 128;  // 32 x 32, the main frame's icon

// Bitmaps
inline constexpr int IDB_TOP_BAR_BACKGROUND = 311;  // 5 x 37, stretched over the top bar and the replay's header strip
inline constexpr int IDB_LOGIN_BACKGROUND = 312;  // 441 x 414, login dialog
inline constexpr int IDB_LOGO = 313;             // 82 x 15, caption bar logo
inline constexpr int IDB_LOGIN_LOST_PASSWORD = 318;  // 160 x 24
inline constexpr int IDB_LOGIN_SAVE_ID_OFF = 319;    // 160 x 24
inline constexpr int IDB_LOGIN_SAVE_ID_ON = 320;     // 160 x 24
inline constexpr int IDB_LOGIN_BUTTON = 321;         // 433 x 60
inline constexpr int IDB_TILE_NEAR = 322;            // 28 x 17, 임박: near the capture price
inline constexpr int IDB_TILE_ASK_HEAVY = 323;       // 28 x 17, 뮤켄: asks outweigh bids
inline constexpr int IDB_CAPTION_CLOSE = 324;    // 17 x 32, normal above hovered
inline constexpr int IDB_CAPTION_MAXIMISE = 325; // 17 x 32
inline constexpr int IDB_CAPTION_MINIMISE = 326; // 17 x 32
inline constexpr int IDB_CAPTION_RESTORE = 327;  // 17 x 32
inline constexpr int IDB_TILE_VIEW_ON = 314;    // 27 x 23, each face one image
inline constexpr int IDB_TILE_VIEW_OFF = 315;   // 27 x 23
inline constexpr int IDB_GRID_VIEW_ON = 316;    // 27 x 23
inline constexpr int IDB_GRID_VIEW_OFF = 317;   // 27 x 23
inline constexpr int IDB_MODE_BOX = 328;        // 66 x 22, 박스권; the pressed face is id + 1
inline constexpr int IDB_MODE_BOX_ON = 329;
inline constexpr int IDB_MODE_CURRENT = 330;    // 현재뮤켄
inline constexpr int IDB_MODE_CURRENT_ON = 331;
inline constexpr int IDB_MODE_SKY = 332;        // 급등주
inline constexpr int IDB_MODE_SKY_ON = 333;
inline constexpr int IDB_MODE_SOC = 334;        // 재료주
inline constexpr int IDB_MODE_SOC_ON = 335;
inline constexpr int IDB_PLAY = 336;            // 70 x 21
inline constexpr int IDB_COMBO_ARROW = 337;      // 18 x 18
inline constexpr int IDB_SEARCH_BUTTON = 338;    // 18 x 36, normal above hovered
inline constexpr int IDB_SCAN_BADGES = 340;      // 420 x 20: fourteen 30 x 20 labels, white transparent
inline constexpr int IDB_PLAY_BAR_FF = 344;       // 38 x 26, the replay bar's faster button
inline constexpr int IDB_PLAY_BAR_PLAY = 345;     // 38 x 26, PLAY while playing
inline constexpr int IDB_PLAY_BAR_PLAY_ON = 346;  // 38 x 26, PLAY toggled: paused
inline constexpr int IDB_PLAY_BAR_RF = 347;       // 38 x 26, the slower button

// Cursors
inline constexpr int IDC_SPLIT_NS = 343;  // horizontal splitter bars

// Strings
inline constexpr int IDS_OLE_INIT_FAILED = 100;
inline constexpr int IDS_UPDATER_SOCKETS_INIT_FAILED = 103;
inline constexpr int IDS_SOCKETS_INIT_FAILED = 104;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDS_APP_TITLE = 57344;  // "YUL", the caption of message boxes

}  // namespace yul::res
