/*
 * Gathers the framework's shared values as static members of one struct, so callers write
 * KCDefine::NAME and need no object. Sizes, positions and colours are compile-time constants,
 * texts and lists are inline objects, and the few values that follow the running application are
 * functions. Many values are derived from one another but written out as literals, so a change to
 * the design size has to be carried by hand through the bounds and positions. The mutexes are the
 * only members that change at run time.
 */
#pragma once
// The framework's constants.
//
// Fixed values are plain constants. Values that depend on the running
// application (the data folder, the screen width) are functions that read
// eng::AppFacts::Instance() at the call, so that --data-dir and tests that change the folder
// see the new one. The lock objects are the process-wide mutexes that guard the
// schedule and task managers' callback lists. Resource paths are relative to the
// assets folder, without extension; file paths (B_DIR_P_..., ..._DATA_P_...) are
// absolute. Thread-safe to read.
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "framework/shell/STSortingOrderInfo.h"

// An axis-aligned box: centre and full size.
struct STBounds {
  glm::vec3 m_stCenter{0.0f};
  // The corners are the centre minus and plus half of this. The default of zero makes the box a
  // single point at its centre.
  glm::vec3 m_stSize{0.0f};
};

// A normalised viewport rect: origin and size.
struct STRect {
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  // A size, not the far edge: the right edge is m_fX + m_fWidth, so a rect that starts at 0.5 with
  // width 0.5 ends at 1.
  float m_fWidth = 0.0f;
  float m_fHeight = 0.0f;
};

// The constexpr members are ready at compile time. The strings and vectors are built during
// start-up, so code run from another static initialiser can meet them too early unless the file
// that defines that object includes this header first.
struct KCDefine {
  // --- Design screen -------------------------------------------------------
  static constexpr glm::vec2 B_SCREEN_SIZE{720.0f, 1280.0f};
  // The design size divided by 100: 720 / 100 = 7.2 and 1280 / 100 = 12.8. The two are separate
  // literals, so they must be changed together.
  static constexpr glm::vec2 B_WORLD_SCREEN_SIZE{7.2f, 12.8f};
  // Centred on the origin and flat in z: x runs from -360 to 360 and y from -640 to 640. The B_POS
  // corner values use another origin, the bottom left, so they cannot be compared with this box
  // directly.
  static constexpr STBounds B_SCREEN_BOUNDS{glm::vec3(0.0f), glm::vec3(720.0f, 1280.0f, 0.0f)};
  // The same box in world units: x from -3.6 to 3.6 and y from -6.4 to 6.4. The B_WORLD_POS values
  // share its origin and lie on its edges or at its centre.
  static constexpr STBounds B_WORLD_SCREEN_BOUNDS{glm::vec3(0.0f), glm::vec3(7.2f, 12.8f, 0.0f)};
  // 95 % of the current screen width, and that times 0.5625 (both truncated).
  static int B_DESKTOP_SCREEN_WIDTH();
  static int B_DESKTOP_SCREEN_HEIGHT();

  // --- Anchors -------------------------------------------------------------
  static constexpr glm::vec2 B_ANCHOR_TOP_LEFT{0.0f, 1.0f};
  // Anchors are fractions of a box measured from its bottom left corner with y upwards, so top is
  // 1 and bottom is 0.
  static constexpr glm::vec2 B_ANCHOR_TOP_CENTER{0.5f, 1.0f};
  static constexpr glm::vec2 B_ANCHOR_TOP_RIGHT{1.0f, 1.0f};
  static constexpr glm::vec2 B_ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
  static constexpr glm::vec2 B_ANCHOR_MIDDLE_CENTER{0.5f, 0.5f};
  static constexpr glm::vec2 B_ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
  static constexpr glm::vec2 B_ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
  static constexpr glm::vec2 B_ANCHOR_BOTTOM_CENTER{0.5f, 0.0f};
  static constexpr glm::vec2 B_ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};

  // --- Design positions (720 x 1280 area; world units around the origin) ---
  static constexpr glm::vec3 B_POS_TOP_LEFT{0.0f, 1280.0f, 0.0f};
  // Each design position is the anchor of the same name times B_SCREEN_SIZE, with z at 0: here 0.5
  // * 720 = 360 and 1 * 1280 = 1280.
  static constexpr glm::vec3 B_POS_TOP_CENTER{360.0f, 1280.0f, 0.0f};
  static constexpr glm::vec3 B_POS_TOP_RIGHT{720.0f, 1280.0f, 0.0f};
  static constexpr glm::vec3 B_POS_MIDDLE_LEFT{0.0f, 640.0f, 0.0f};
  static constexpr glm::vec3 B_POS_MIDDLE_CENTER{360.0f, 640.0f, 0.0f};
  static constexpr glm::vec3 B_POS_MIDDLE_RIGHT{720.0f, 640.0f, 0.0f};
  static constexpr glm::vec3 B_POS_BOTTOM_LEFT{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 B_POS_BOTTOM_CENTER{360.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 B_POS_BOTTOM_RIGHT{720.0f, 0.0f, 0.0f};
  // World positions are measured from the screen centre: the design position minus half the design
  // size, divided by 100. For the top left, (0 - 360) / 100 = -3.6 and (1280 - 640) / 100 = 6.4.
  static constexpr glm::vec3 B_WORLD_POS_TOP_LEFT{-3.6f, 6.4f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_TOP_CENTER{0.0f, 6.4f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_TOP_RIGHT{3.6f, 6.4f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_MIDDLE_LEFT{-3.6f, 0.0f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_MIDDLE_CENTER{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_MIDDLE_RIGHT{3.6f, 0.0f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_BOTTOM_LEFT{-3.6f, -6.4f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_BOTTOM_CENTER{0.0f, -6.4f, 0.0f};
  static constexpr glm::vec3 B_WORLD_POS_BOTTOM_RIGHT{3.6f, -6.4f, 0.0f};
  static constexpr glm::vec3 B_POS_POPUP{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 B_POS_TOUCH_RESPONDER{0.0f, 0.0f, 0.0f};
  // The neutral scale. A zero on an axis would flatten the object along it, so a default vector of
  // zeros is no substitute.
  static constexpr glm::vec3 B_SCALE_NORM{1.0f, 1.0f, 1.0f};

  // --- Grid ----------------------------------------------------------------
  static constexpr glm::ivec2 B_IDX_INVALID_2D{-1, -1};
  // A negative index cannot name a cell in a grid counted from 0, which keeps this value and its
  // 2D counterpart apart from real cells.
  static constexpr glm::ivec3 B_IDX_INVALID_3D{-1, -1, -1};
  // Neighbours at distance 1 to 3, each distance as down, up, right, left
  // (rows grow downwards); the previous set is the next set negated.
  static constexpr std::array<glm::ivec2, 12> B_IDX_OFFSETS_NEXT_2D{{
      {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0, 2}, {0, -2}, {2, 0}, {-2, 0}, {0, 3}, {0, -3}, {3, 0}, {-3, 0}}};
  // Entry i here and entry i in the next set add up to zero: entry 4 is {0, -2} here and {0, 2}
  // there. Each distance fills four entries, so distance d starts at (d - 1) * 4, and the first 4
  // * d entries cover distances 1 to d. Only straight neighbours are listed, no diagonals. Code
  // that pairs the sets by index relies on both keeping the same order.
  static constexpr std::array<glm::ivec2, 12> B_IDX_OFFSETS_PREV_2D{{
      {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -2}, {0, 2}, {-2, 0}, {2, 0}, {0, -3}, {0, 3}, {-3, 0}, {3, 0}}};

  // --- Colours (r, g, b, a) --------------------------------------------------
  static constexpr glm::vec4 U_COLOR_TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};
  static constexpr glm::vec4 U_DEF_COLOR_NORM{1.0f, 1.0f, 1.0f, 1.0f};
  // As a multiplied tint, white leaves an image as it is, so the normal, select and highlight
  // colours look alike. This one darkens to 75 % and the disabled colour to 35 %, both with full
  // alpha.
  static constexpr glm::vec4 U_DEF_COLOR_PRESS{0.75f, 0.75f, 0.75f, 1.0f};
  static constexpr glm::vec4 U_DEF_COLOR_SELECT{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 U_DEF_COLOR_HIGHLIGHT{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 U_DEF_COLOR_DISABLE{0.35f, 0.35f, 0.35f, 1.0f};
  static constexpr glm::vec4 U_DEF_COLOR_BLIND_UI{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 U_DEF_COLOR_SCREEN_FADE_IN{0.0f, 0.0f, 0.0f, 1.0f};
  // Refers to the transparent colour, so a change there also changes this one. Its red, green and
  // blue are 0 like those of the fade-in colour, so a blend between the two changes only the
  // alpha.
  static constexpr glm::vec4 U_DEF_COLOR_SCREEN_FADE_OUT = U_COLOR_TRANSPARENT;
  static constexpr glm::vec4 U_DEF_COLOR_CAMERA_BG{0.0f, 0.0f, 0.0f, 1.0f};
  // With ordinary alpha blending, black at 0.75 leaves a quarter of the picture behind it visible.
  static constexpr glm::vec4 U_DEF_COLOR_POPUP_BG{0.0f, 0.0f, 0.0f, 0.75f};
  static constexpr glm::vec4 U_DEF_COLOR_INDICATOR_BG{0.0f, 0.0f, 0.0f, 0.75f};
  // The fractions are 8-bit channel values over 255: 41 / 255, 76 / 255 and 148 / 255, a dark
  // blue.
  static constexpr glm::vec4 SS_COLOR_SPLASH_SM_BG{0.16078432f, 0.29803923f, 0.5803922f, 1.0f};
  // Orange: the green part is 165 / 255.
  static constexpr glm::vec4 B_LOG_COLOR_WARNING{1.0f, 0.64705884f, 0.0f, 1.0f};
  static constexpr glm::vec4 B_LOG_COLOR_ERROR{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 B_LOG_COLOR_SETUP{1.0f, 0.0f, 1.0f, 1.0f};
  // Yellow: the green part is 235 / 255 and the blue part 4 / 255.
  static constexpr glm::vec4 B_LOG_COLOR_PLUGIN{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  // The same red as the error colour, so the colour alone does not tell the two kinds of line
  // apart.
  static constexpr glm::vec4 B_LOG_COLOR_PLATFORM_INFO{1.0f, 0.0f, 0.0f, 1.0f};

  // --- Cameras and sorting ---------------------------------------------------
  static constexpr STRect U_RECT_UI_CAMERA{0.0f, 0.0f, 1.0f, 1.0f};
  // The full viewport, exactly like the UI camera's rect: the two cameras cover the same area and
  // neither is inset.
  static constexpr STRect U_RECT_MAIN_CAMERA{0.0f, 0.0f, 1.0f, 1.0f};
  static inline const std::vector<int> U_DEF_LAYER_MASK_UI_CAMERA{5};
  static constexpr glm::vec3 U_DEF_ANGLE_MAIN_LIGHT{45.0f, 45.0f, 0.0f};
  static inline const STSortingOrderInfo U_DEF_SORTING_OI_UI_CANVAS{0, "Default"};
  // Equal to the UI canvas value, so these defaults alone put neither canvas in front of the
  // other. The layer name also appears in U_SORTING_LAYERS and has to be spelt the same in both
  // places.
  static inline const STSortingOrderInfo U_DEF_SORTING_OI_OBJ_CANVAS{0, "Default"};
  static constexpr glm::vec2 U_POS_DEBUG_C_DEBUG_LOG_POPUP{36.0f, -36.0f};

  // --- Tags and sorting layers -----------------------------------------------
  static inline const std::vector<std::string> U_TAGS{"Enemy",        "Obstacle", "UICamera",   "MainLight",
                                                      "SceneManager", "Target",   "None_Target"};
  // The vector keeps this order, with "Default" at index 2 of 8 names; a name inserted before it
  // shifts the index of all that follow.
  static inline const std::vector<std::string> U_SORTING_LAYERS{"Underground", "Background", "Default", "Foreground",
                                                                "Overground",  "Top",        "Topmost", "Abs"};

  // --- Consent ---------------------------------------------------------------
  static constexpr std::array<std::string_view, 27> B_EU_COUNTRY_CODES{
      "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR", "IT", "CY", "LV",
      "LT", "LU", "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE"};

  // --- Banner sizes ----------------------------------------------------------
  static constexpr glm::vec2 U_SIZE_PHONE_BANNER_ADS{320.0f, 50.0f};
  static constexpr glm::vec2 U_SIZE_TABLET_BANNER_ADS{728.0f, 90.0f};
  // The full current screen width by 50.
  static glm::vec2 U_SIZE_ADMOB_BANNER_ADS();

  // --- Social ----------------------------------------------------------------
  static inline const std::vector<std::string> U_DEF_PERMISSIONS_FACEBOOK{"public_profile"};

  // --- Locks -----------------------------------------------------------------
  static inline std::mutex U_LOCK_OBJ_COMMON;
  // Separate mutexes, so holding one does not block users of the others. Being inline, each is a
  // single object for the whole program, however many source files include this header. std::mutex
  // is not recursive: code that runs while one is held must not lock the same one again on that
  // thread.
  static inline std::mutex U_LOCK_OBJ_SCHEDULE_M_UPDATE;
  static inline std::mutex U_LOCK_OBJ_TASK_M_UPDATE;

  // --- Start-up ----------------------------------------------------------------
  static constexpr glm::vec3 SS_POS_SPLASH_SM_LOGO_IMG{0.0f, 25.0f, 0.0f};
  static constexpr glm::vec3 SS_POS_LOADING_TEXT{0.0f, 40.0f, 0.0f};
  // Mirrors the loading text's position: 40 below the origin against 40 above it, so the two are
  // 80 apart.
  static constexpr glm::vec3 SS_POS_LOADING_IMG_OBJ{0.0f, -40.0f, 0.0f};

  // --- Scene names -----------------------------------------------------------
  static inline const std::string B_SCENE_NAME_INIT = "00.InitScene";
  // Apart from the init scene with "00.", all the scene names here start with "01.", so the number
  // does not tell in which order the scenes run.
  static inline const std::string B_SCENE_NAME_SPLASH = "01.SplashScene";
  static inline const std::string B_SCENE_NAME_START = "01.StartScene";
  static inline const std::string B_SCENE_NAME_SETUP = "01.SetupScene";
  static inline const std::string B_SCENE_NAME_AGREE = "01.AgreeScene";
  static inline const std::string B_SCENE_NAME_LATE_SETUP = "01.LateSetupScene";
  static inline const std::string B_SCENE_NAME_PERMISSION = "01.PermissionScene";
  static inline const std::string B_SCENE_NAME_INTRO = "01.IntroScene";
  static inline const std::string B_SCENE_NAME_LOADING = "01.LoadingScene";
  static inline const std::string B_SCENE_NAME_MAIN = "01.MainScene";
  static inline const std::string B_SCENE_NAME_TITLE = "01.TitleScene";

  // --- Files (absolute paths) --------------------------------------------------
  // The persistent data folder (already per application) followed by "/".
  static std::string B_DIR_P_WRITABLE();
  // The paths are built anew at each call and returned by value, so a stored copy does not follow
  // a later change of the data folder. Call the function again instead.
  static std::string B_DATA_P_LOG();
  static std::string U_DATA_P_COMMON_APP_INFO();
  static std::string U_DATA_P_COMMON_USER_INFO();
  static std::string U_DATA_P_COMMON_GAME_INFO();
  // The game's records, kept by the framework's storages.
  static std::string U_DATA_P_APP_INFO();
  // Lies in the same folder as the common records, and only the missing "Common" prefix sets it
  // apart: UserInfo.bytes beside CommonUserInfo.bytes.
  static std::string U_DATA_P_USER_INFO();
  static std::string U_DATA_P_GAME_INFO();
  // Folders beside the program's data (assets) folder.
  static std::string B_ABS_DIR_P_EXTERNAL_DATAS();
  // Climbs two folders from the assets folder where the function above climbs one. With assets in
  // /a/b/c this is /a/ExternalDatas/, the other /a/b/ExternalDatas/.
  static std::string B_ABS_DIR_P_MAC_EXTERNAL_DATAS();
  // Relative to the writable folder.
  static std::string U_IMG_P_SCREENSHOT();

  // --- Scene templates ---------------------------------------------------------
  static inline const std::string IS_OBJ_P_SCREEN_BLIND_UI = "Prefabs/InitScene/IS_ScreenBlindUI";
  static inline const std::string IS_OBJ_P_SCREEN_BLIND_IMG = "Prefabs/InitScene/IS_ScreenBlindImg";
  static inline const std::string SS_OBJ_P_SCREEN_POPUP_UI = "Prefabs/SetupScene/SS_ScreenPopupUI";
  static inline const std::string SS_OBJ_P_SCREEN_TOPMOST_UI = "Prefabs/SetupScene/SS_ScreenTopmostUI";
  static inline const std::string SS_OBJ_P_SCREEN_ABS_UI = "Prefabs/SetupScene/SS_ScreenAbsUI";
  static inline const std::string SS_OBJ_P_SCREEN_DEBUG_UI = "Prefabs/SetupScene/SS_ScreenDebugUI";
  static inline const std::string AS_OBJ_P_PORTRAIT_AGREE_POPUP = "Prefabs/AgreeScene/AS_PortraitAgreePopup";
  static inline const std::string AS_OBJ_P_LANDSCAPE_AGREE_POPUP = "Prefabs/AgreeScene/AS_LandscapeAgreePopup";
  // The SS_ prefix is also used by the SetupScene templates above, so the folder, not the prefix,
  // tells the two groups apart.
  static inline const std::string SS_OBJ_P_LOADING_TEXT = "Prefabs/StartScene/SS_LoadingText";
  static inline const std::string SS_OBJ_P_LOADING_IMG_OBJ = "Prefabs/StartScene/SS_LoadingImgObj";

  // --- Global templates ----------------------------------------------------------
  static inline const std::string U_OBJ_P_G_BG_SND = "Prefabs/Global/Sound/G_BGSnd";
  static inline const std::string U_OBJ_P_G_FX_SND = "Prefabs/Global/Sound/G_FXSnd";
  static inline const std::string U_OBJ_P_G_ALERT_POPUP = "Prefabs/Global/UI/Popup/G_AlertPopup";
  static inline const std::string U_OBJ_P_G_TOAST_POPUP = "Prefabs/Global/UI/Popup/G_ToastPopup";
  static inline const std::string U_OBJ_P_G_DRAG_RESPONDER = "Prefabs/Global/UI/Responder/G_DragResponder";
  static inline const std::string U_OBJ_P_G_TOUCH_RESPONDER = "Prefabs/Global/UI/Responder/G_TouchResponder";
  static inline const std::string U_OBJ_P_G_INDICATOR_SPINNER = "Prefabs/Global/UI/Indicator/G_IndicatorSpinner";
  static inline const std::string U_OBJ_P_IMG = "Prefabs/Utility/UI/Image/U_Img";
  static inline const std::string U_OBJ_P_TIMER_MANAGER = "Prefabs/Utility/External/U_TimerManager";

  // --- Data assets (this build has no build-tool tables) ---------------------------
  static inline const std::string U_ASSET_P_G_PROJ_INFO_TABLE = "Scriptables/Global/G_ProjInfoTable";
  static inline const std::string U_ASSET_P_G_DEVICE_INFO_TABLE = "Scriptables/Global/G_DeviceInfoTable";
  static inline const std::string U_ASSET_P_G_ITEM_INFO_TABLE = "Scriptables/Global/G_ItemInfoTable";
  static inline const std::string U_ASSET_P_G_PLUGIN_INFO_TABLE = "Scriptables/Global/G_PluginInfoTable";

  // --- Tables and fonts ----------------------------------------------------------
  static inline const std::string U_TABLE_P_G_COMMON_VALUE = "Tables/Global/ValueInfo/G_ValueTable_Common";
  static inline const std::string U_TABLE_P_G_COMMON_STRING = "Tables/Global/StringInfo/G_StringTable_Common";
  // "{0}" file name, "{1}" language name.
  static inline const std::string U_TABLE_P_FMT_G_VALUE = "Tables/Global/ValueInfo/{0}_{1}";
  // "G_StringTable_Common" for {0} and "English" for {1} give the text of
  // U_TABLE_P_G_ENGLISH_COMMON_STRING.
  static inline const std::string U_TABLE_P_FMT_G_STRING = "Tables/Global/StringInfo/{0}_{1}";
  // Written out in full rather than built from the pattern, so a change to the folder or the
  // naming has to be made here as well.
  static inline const std::string U_TABLE_P_G_ENGLISH_COMMON_STRING =
      "Tables/Global/StringInfo/G_StringTable_Common_English";
  static inline const std::string U_FONT_P_G_THAI = "Fonts/Global/G_ThaiFont";

  // --- Sounds, images, atlases ---------------------------------------------------
  static inline const std::string U_SND_P_G_TOUCH_BEGIN = "Sounds/Global/G_TouchBegin";
  static inline const std::string U_SND_P_G_TOUCH_END = "Sounds/Global/G_TouchEnd";
  static inline const std::string U_SND_P_G_POPUP_CLOSE = "Sounds/Global/G_PopupClose";
  static inline const std::string U_IMG_P_G_SPLASH = "Images/Global/G_Splash";
  // The compiler does not check resource paths, so a misspelt one still builds. When an asset is
  // moved or renamed, change its text here at the same time.
  static inline const std::string U_ATLAS_P_G_01 = "SpriteAtlases/Global/G_SpriteAtlas_01";
  static inline const std::string U_ATLAS_P_G_UI = "SpriteAtlases/Global/G_SpriteAtlas_UI";
};
