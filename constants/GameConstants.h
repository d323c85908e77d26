// constants/ (bottom floor): compile-time names shared by the engine and the game. It uses
// nothing of this tree, and what it names are plain strings, never types of the floors above.
//
// String constants shared by many units: the options file path, the keys of the profile's
// name/value pairs that the scene layer and the menus write, and the tutorial tip names.
// Each is a compile-time constant, so nothing here needs start-up code or depends on the
// order in which units are initialised; compare them as text, never by address.
#pragma once

// Profile flag names. A flag constant is FLAG_ and its value in upper case, with an
// underscore wherever lower case turns to upper case and between letters and digits.
constexpr const char* FLAG_SHOWING_INTERACTIVE_HELP = "ShowingInteractiveHelp";
constexpr const char* FLAG_INTERACTIVE_HELP_SHOWN = "InteractiveHelpShown";
constexpr const char* FLAG_ASKED_FOR_INTERACTIVE_HELP = "AskedForInteractiveHelp";
constexpr const char* FLAG_CALL_NOTEBOOK = "CallNotebook";
constexpr const char* FLAG_NOTEBOOK_RECORD = "NotebookRecord";
constexpr const char* FLAG_NOTEBOOK_DIALOG_CLOSED = "NotebookDialogClosed";
constexpr const char* FLAG_T = "T";
constexpr const char* FLAG_PD = "PD";
constexpr const char* FLAG_PH = "PH";
constexpr const char* FLAG_HO = "HO";
constexpr const char* FLAG_GSD = "GSD";
constexpr const char* FLAG_AT = "AT";
constexpr const char* FLAG_TARVIK_VIDEO_PLAYED = "TarvikVideoPlayed";
constexpr const char* FLAG_DORVEX_VIDEO_PLAYED = "DorvexVideoPlayed";
constexpr const char* FLAG_LOCKED_GO_BACK = "LockedGoBack";
constexpr const char* FLAG_VP = "VP";
constexpr const char* FLAG_NEW_GAME = "NewGame";
constexpr const char* FLAG_HOTEL_ROOM_DOOR_OPENED = "HotelRoomDoorOpened";
constexpr const char* FLAG_NOTE_BOOK_ENABLED = "NoteBookEnabled";
constexpr const char* FLAG_MAP_ADDED = "MapAdded";
constexpr const char* FLAG_MAP_ENABLED = "MapEnabled";
constexpr const char* FLAG_HINT_ADDED = "HintAdded";
constexpr const char* FLAG_HINT_ENABLED = "HintEnabled";
constexpr const char* FLAG_PERS_ADD = "PersAdd";
constexpr const char* FLAG_EVIDENCE_ADD = "EvidenceAdd";
constexpr const char* FLAG_EVIDENCE_NET_ADD = "EvidenceNetAdd";
constexpr const char* FLAG_ANOMAL_ADD = "AnomalAdd";
constexpr const char* FLAG_READ_NOTES_IN_HOTEL_ROOM = "ReadNotesInHotelRoom";
constexpr const char* FLAG_02_HO_COMPLETED = "02HoCompleted";
constexpr const char* FLAG_CLOCK_BALL_CLOCK_EFFECT_STARTED = "ClockBallClockEffectStarted";
constexpr const char* FLAG_CLOCK_BALL_EFFECT_ENDED = "ClockBallEffectEnded";
constexpr const char* FLAG_02_FIREBALLAWAY = "02fireballaway";
constexpr const char* FLAG_LOC_2_HINT_WAS_SHOWED = "Loc2HintWasShowed";
constexpr const char* FLAG_STATE_CASE_READY = "StateCaseReady";
constexpr const char* FLAG_STATE_FUEL_READY = "StateFuelReady";
constexpr const char* FLAG_STATE_ALL_GHOSTS_CAUGHT = "StateAllGhostsCaught";
constexpr const char* FLAG_SHOW_GHOSTS_HINT = "ShowGhostsHint";
constexpr const char* FLAG_STATE_CHAMBER_CLOSED = "StateChamberClosed";
constexpr const char* FLAG_STATE_BACK_BTN = "StateBackBtn";
constexpr const char* FLAG_WALL = "Wall";

// Tutorial tip identifiers: each is named by its own value.
constexpr const char* TIP_DIALOG = "TIP_DIALOG";
constexpr const char* ACTIVE_ZONE_TIP = "ACTIVE_ZONE_TIP";
constexpr const char* TIP_ZOOM = "TIP_ZOOM";
constexpr const char* TIP_TOOL = "TIP_TOOL";
constexpr const char* TIP_NEXTLOC = "TIP_NEXTLOC";
constexpr const char* TIP_TOOLPLUS = "TIP_TOOLPLUS";
constexpr const char* TIP_XO = "TIP_XO";
constexpr const char* TIP_XO_TAKE_ITEM = "TIP_XO_TAKE_ITEM";
constexpr const char* TIP_XO_PLUG_ITEM = "TIP_XO_PLUG_ITEM";
constexpr const char* TIP_XO_READY_ITEM = "TIP_XO_READY_ITEM";
constexpr const char* TIP_CATCHER = "TIP_CATCHER";
constexpr const char* TIP_ANOMAL = "TIP_ANOMAL";
constexpr const char* TIP_NOTEBOOK = "TIP_NOTEBOOK";
constexpr const char* TIP_HINT = "TIP_HINT";
constexpr const char* TIP_MAP = "TIP_MAP";
constexpr const char* TIP_MAP_LOC = "TIP_MAP_LOC";
constexpr const char* TIP_COLLECTION_BUTTON = "TIP_COLLECTION_BUTTON";
constexpr const char* TIP_COLLECTIONS = "TIP_COLLECTIONS";
constexpr const char* TIP_COLLECTION_ARROWS = "TIP_COLLECTION_ARROWS";
constexpr const char* TIP_COLLECTION_ITEM = "TIP_COLLECTION_ITEM";
constexpr const char* TIP_XO_EYE = "TIP_XO_EYE";
constexpr const char* TIP_MINIGAME_INFO_BUTTON = "TIP_MINIGAME_INFO_BUTTON";
constexpr const char* TIP_MINIGAME_HINT_BUTTON = "TIP_MINIGAME_HINT_BUTTON";
constexpr const char* TIP_ZOOM_IOS = "TIP_ZOOM_IOS";
constexpr const char* TIP_EVIDENCE = "TIP_EVIDENCE";
constexpr const char* TIP_ANOMAL_EFF = "TIP_ANOMAL_EFF";
constexpr const char* TIP_PERSONAGE = "TIP_PERSONAGE";
constexpr const char* TIP_EVIDENCE_APPLY = "TIP_EVIDENCE_APPLY";
constexpr const char* TIP_COLLECTIONS_HERE = "TIP_COLLECTIONS_HERE";
constexpr const char* TIP_EVIDENCE_DIALOG = "TIP_EVIDENCE_DIALOG";
constexpr const char* TIP_JOURNAL = "TIP_JOURNAL";
constexpr const char* TIP_MORPHING = "TIP_MORPHING";

// The options file and the profile list.
constexpr const char* SETTINGS_FILE = "user:settings.dat";
