#include "data/door_errors.h"

#include <cstdlib>
#include <cstring>

namespace data {

namespace {

using platform::ReportKind;
constexpr ErrorFields kNone = ErrorFields::kNone;
constexpr ErrorFields kTag = ErrorFields::kTag;
constexpr ErrorFields kValueTag = ErrorFields::kValueTag;
constexpr ErrorFields kValue = ErrorFields::kValue;
constexpr ReportKind kError = ReportKind::kError;
constexpr ReportKind kRefusal = ReportKind::kRefusal;
constexpr ReportKind kEvent = ReportKind::kEvent;

// The checks that several entries share.
constexpr const char* kConfigLines = "all five lines are there, each ended";
constexpr const char* kInit = "run `mirainit`; the file belongs to the BBS's user";
constexpr const char* kSaveRights = "rights; another node holding the file for more than a second";
constexpr const char* kSaveDisk = "the disk is full, a file size limit, the file was cut";
constexpr const char* kRights = "rights, disk space";
constexpr const char* kCut = "`CSPLAYER.DAT` cut or damaged";
constexpr const char* kRbbs = "the BBS directory argument, the type, the files of the node";
constexpr const char* kDrop =
    "the BBS directory and the type on the command line; `/usr/games/mirabet --check` run as "
    "the door";
constexpr const char* kDoor32 = "the BBS directory, `/usr/games/mirabet --check` run as the door";
constexpr const char* kSupervisor = "the supervisor's files in the casino directory";
constexpr const char* kFault = "a fault of the door: report it";
constexpr const char* kDoc = "the file named on line 2";

// The entries without a number.
constexpr const char* kEditorEntered = "-> Entre du Editeur!";
constexpr const char* kEditorRefused = "-> Acces interdit a l'Editeur!";
constexpr const char* kGameChoiceOutOfRange = "Erreur - Mauvais chois de jeu.\a";

constexpr DoorError kErrors[] = {
    {100, "Erreur (100) - Peut pas ouvrir la configuration. [%s]", kTag,
     "cannot open the configuration file MIRABET.CFG",
     "the defaults are used; the file is in the casino directory and readable by the BBS's user",
     kError},
    {103, "Erreur (103) - Peut pas lire la configuration, ligne 5. [%s]", kTag,
     "the configuration file MIRABET.CFG has no line 5 (editor password)", kConfigLines, kError},
    {104, "Erreur (104) - Peut pas lire la configuration, ligne 4. [%s]", kTag,
     "the configuration file MIRABET.CFG has no line 4 (sysop name)", kConfigLines, kError},
    {105, "Erreur (105) - Peut pas lire la configuration, ligne 3. [%s]", kTag,
     "the configuration file MIRABET.CFG has no line 3 (bulletin file)", kConfigLines, kError},
    {106, "Erreur (106) - Peut pas lire la configuration, ligne 2. [%s]", kTag,
     "the configuration file MIRABET.CFG has no line 2 (documentation file)", kConfigLines, kError},
    {107, "Erreur (107) - Peut pas lire la configuration, ligne 1. [%s]", kTag,
     "the configuration file MIRABET.CFG has no line 1 (BBS name)", kConfigLines, kError},
    {108, "Erreur (108) - Peut pas ouvrir le fichier d'information. [%s]", kTag,
     "cannot open the casino file CSINFO.DAT", kInit, kError},
    {109, "Erreur (109) - Peut pas lire le fichier d'information. [%s]", kTag,
     "cannot read the casino file CSINFO.DAT (shorter than 12 bytes)", kInit, kError},
    {110, "Erreur (110) - Peut pas ouvrir le fichier des joueurs. [%s]", kTag,
     "cannot open the player file CSPLAYER.DAT", "run `mirainit`; rights", kError},
    {111, "Erreur (111) - Peut pas acceder au fichier des joueurs. [%s]", kTag,
     "cannot open the player file CSPLAYER.DAT for writing: the visit is not saved", kSaveRights,
     kError},
    {112, "Erreur (112) - Peut pas trouver le record %d des joueurs. [%s]", kValueTag,
     "cannot find the player's record in CSPLAYER.DAT: the visit is not saved", kSaveDisk, kError},
    {113, "Erreur (113) - Peut pas ecrire dans le fichier joueur. [%s]", kTag,
     "cannot write the player's record to CSPLAYER.DAT: the visit is not saved", kSaveDisk, kError},
    {116, "Erreur (116) - Peut pas acceder a l'information general. [%s]", kTag,
     "cannot open the casino file CSINFO.DAT for writing (daily maintenance)", kRights, kError},
    {117, "Erreur (117) - Peut pas trouver l'information general du record. [%s]", kTag,
     "cannot find the record of CSINFO.DAT (daily maintenance)", kRights, kError},
    {118, "Erreur (118) - Peut pas lire l'information general du record. [%s]", kTag,
     "cannot read the record of CSINFO.DAT (daily maintenance)", kRights, kError},
    {119, "Erreur (119) - Peut pas trouver l'information generaldu record. [%s]", kTag,
     "cannot find the record of CSINFO.DAT to write it (daily maintenance)", kRights, kError},
    {120, "Erreur (120) - Peut pas ecrire l'information general du record. [%s]", kTag,
     "cannot write the record of CSINFO.DAT (daily maintenance)", kRights, kError},
    {121, "Erreur (121) - Peut pas trouver le record %d des joueurs. [%s]", kValueTag,
     "cannot find a player's record in CSPLAYER.DAT", kCut, kError},
    {122, "Erreur (122) - Peut pas lire le record %d des joueurs. [%s]", kValueTag,
     "cannot read a player's record from CSPLAYER.DAT", kCut, kError},
    {128, "Erreur (128) - Peut pas trouver le record %d des joueurs. [%s]", kValueTag,
     "cannot find a player's record in CSPLAYER.DAT", kCut, kError},
    {129, "Erreur (129) - Peut pas lire le record %d des joueurs. [%s]", kValueTag,
     "cannot read a player's record from CSPLAYER.DAT", kCut, kError},
    {130, "Erreur (130) - Peut pas acceder au fichier des joueurs. [%s]", kTag,
     "cannot open the player file CSPLAYER.DAT for writing", kRights, kError},
    {133, "Erreur (133) - Peut pas trouver le record %d des joueurs. [%s]", kValueTag,
     "cannot find a player's record in CSPLAYER.DAT to write it", kRights, kError},
    {134, "Erreur (134) - Peut pas ecrire le record %d des joueurs. [%s]", kValueTag,
     "cannot write a player's record to CSPLAYER.DAT", kRights, kError},
    {201, "Erreur (201) - Peut pas ouvrir la node.", kNone,
     "cannot open the BBS's node list NODES.BBS", "rights on the BBS directory", kError},
    {202, "Erreur (202) - Numero de la node invalide.", kNone,
     "NODES.BBS has no line for this node", "one line per node, node *n* on line *n*", kError},
    {203, "Erreur (203) - Nom de port invalide.", kNone,
     "the node's line of NODES.BBS names no COM port (COM1 to COM9)",
     "the line is `COM1` to `COM9`", kError},
    {204, "Erreur (204) - Peut pas ouvrir BBS MESSAGES.", kNone,
     "cannot open the RBBS file MESSAGES", kRbbs, kError},
    {205, "Erreur (205) - Peut pas lire BBS MESSAGES.", kNone, "cannot read the RBBS file MESSAGES",
     kRbbs, kError},
    {206, "Erreur (206) - Peut pas ouvrir BBS USERS.", kNone, "cannot open the RBBS file USERS",
     kRbbs, kError},
    {207, "Erreur (207) - Peut pas localiser les usagers dans BBS USERS.", kNone,
     "the caller is not in the RBBS file USERS", kRbbs, kError},
    {208, "Erreur (208) - Peut pas ouvrir BBS PASSWRDS.", kNone,
     "cannot open the RBBS file PASSWRDS", kRbbs, kError},
    {209, "Erreur (209) - La securite ne coordonne pas dans BBS PASSWRDS.", kNone,
     "the caller's security level is not in the RBBS file PASSWRDS", kRbbs, kError},
    {210, "Erreur (210) - Peut pas ouvrir BBS MESSAGES.", kNone,
     "cannot open the RBBS file MESSAGES", kRbbs, kError},
    {211, "Erreur (211) - Peut pas lire BBS MESSAGES.", kNone, "cannot read the RBBS file MESSAGES",
     kRbbs, kError},
    {212, "Erreur (212) - Peut pas ouvrir DORINFOx.DEF", kNone,
     "cannot open the drop file DORINFOx.DEF", kRbbs, kError},
    {213, "Erreur (213) - Peut pas lire DORINFOx.DEF", kNone,
     "cannot read the drop file DORINFOx.DEF", kRbbs, kError},
    {214, "Erreur (214) - Peut pas ouvrir PCBOARD.SYS", kNone,
     "cannot open the drop file PCBOARD.SYS", kDrop, kError},
    {215, "Erreur (215) - Peut pas lire PCBOARD.SYS", kNone,
     "cannot read the drop file PCBOARD.SYS", kDrop, kError},
    {216, "Erreur (216) - Peut pas ouvrir CALLINFO.BBS", kNone,
     "cannot open the drop file CALLINFO.BBS", kDrop, kError},
    {217, "Erreur (217) - Peut pas lire CALLINFO.BBS", kNone,
     "cannot read the drop file CALLINFO.BBS", kDrop, kError},
    {218, "Erreur (218) - Peut pas ouvrir DORINFOx.DEF", kNone,
     "cannot open the drop file DORINFOx.DEF", kDrop, kError},
    {219, "Erreur (219) - Peut pas lire DORINFOx.DEF", kNone,
     "cannot read the drop file DORINFOx.DEF", kDrop, kError},
    {220, "Erreur (220) - Peut pas ouvrir DOOR.SYS", kNone, "cannot open the drop file DOOR.SYS",
     kDrop, kError},
    {221, "Erreur (221) - Peut pas lire DOOR.SYS", kNone, "cannot read the drop file DOOR.SYS",
     kDrop, kError},
    {222, "Erreur (222) - Peut pas ouvrir CHAIN.TXT", kNone, "cannot open the drop file CHAIN.TXT",
     kDrop, kError},
    {223, "Erreur (223) - Peut pas lire CHAIN.TXT", kNone, "cannot read the drop file CHAIN.TXT",
     kDrop, kError},
    {224, "Erreur (224) - Peut pas ouvrir SFDOORS.DAT", kNone,
     "cannot open the drop file SFDOORS.DAT", kDrop, kError},
    {225, "Erreur (225) - Peut pas lire SFDOORS.DAT", kNone,
     "cannot read the drop file SFDOORS.DAT", kDrop, kError},
    {226, "Erreur (226) - Peut pas ouvrir SFMAIN.DAT", kNone,
     "cannot open the drop file SFMAIN.DAT", kDrop, kError},
    {227, "Erreur (227) - Peut pas lire SFMAIN.DAT", kNone, "cannot read the drop file SFMAIN.DAT",
     kDrop, kError},
    {228, "Erreur (228) - Peut pas ouvrir SFMESS.DAT", kNone,
     "cannot open the drop file SFMESS.DAT", kDrop, kError},
    {229, "Erreur (229) - Peut pas lire SFMESS.DAT", kNone, "cannot read the drop file SFMESS.DAT",
     kDrop, kError},
    {230, "Erreur (230) - Peut pas ouvrir SFFILE.DAT", kNone,
     "cannot open the drop file SFFILE.DAT", kDrop, kError},
    {231, "Erreur (231) - Peut pas lire SFFILE.DAT", kNone, "cannot read the drop file SFFILE.DAT",
     kDrop, kError},
    {232, "Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR.", kNone,
     "cannot open the supervisor's file TIMEOFFx.DOR", kSupervisor, kError},
    {233, "Erreur (233) - Peut pas trouver le record dans NAMES.DOR.", kNone,
     "the caller's record is not in the supervisor's file NAMES.DOR", kSupervisor, kError},
    {234, "Erreur (234) - Sorte de BBS inconnue.", kNone,
     "unknown BBS type on the command line (see mirabet --help)",
     "the third argument (`/usr/games/mirabet --help` lists them)", kError},
    // The one message that begins with the English word.
    {235, "Error (235) - Code retour inconnue [%d] de read_bbs_info().", kValue,
     "the drop-file reader gave an unknown result", kFault, kError},
    {236, "Erreur (236) - Peut pas trouver dans le fichier.", kNone,
     "cannot open the new players' text MIRABET.NEW",
     "registration goes on without it: put the text there, or ignore", kError},
    {237, "Erreur (237) - Peut pas trouver la documentation.", kNone,
     "cannot open the documentation file (MIRABET.CFG line 2)", kDoc, kError},
    {238, "Erreur (238) - Peut pas trouver la documentation.", kNone,
     "cannot open the documentation file (MIRABET.CFG line 2)", kDoc, kError},
    {239, "Erreur (239) - Peut pas localiser les titres.", kNone,
     "cannot open the title screen MIRABET.TTx of the player's graphics mode",
     "`MIRABET.TTN/TTM/TTI/TTC`", kError},
    {240, "Erreur (240) - Erreur de control du temps", kNone,
     "the play-time table CASINO.TIM cannot be used",
     "`CASINO.TIM` is shorter than its 232 bytes: rebuild the table, or remove it", kError},
    {241, "Erreur (241) - Corruption du joueur #%d.", kValue,
     "a damaged player record was wiped by the daily maintenance",
     "the disk; what wrote `CSPLAYER.DAT`", kError},
    {242, "Erreur (242) - Peut pas ouvrir DOOR32.SYS", kNone,
     "cannot open the drop file DOOR32.SYS", kDoor32, kError},
    {243, "Erreur (243) - Peut pas lire DOOR32.SYS", kNone, "cannot read the drop file DOOR32.SYS",
     kDoor32, kError},
    {244, "Erreur (244) - Peut pas comprendre DOOR32.SYS", kNone,
     "the drop file DOOR32.SYS is not understood", kDoor32, kError},
    {245, "Erreur (245) - Peut pas trouver la ligne de l'appelant.", kNone,
     "no usable line to the caller",
     "`MIRABET_COM<n>`, what the BBS hands over (`/usr/games/mirabet --check` run as the door), "
     "a `MIRABET_TELNET` or `MIRABET_CHARSET` value the door does not take (named in the "
     "report)",
     kError},
    {250, "Erreur (250) - Le joueur est deja dans le casino sur une autre node.", kNone,
     "refused: the player is in a visit on another node",
     "nothing (the caller comes back later); a node that hangs", kRefusal},
    {251, "Erreur (251) - La node %d est deja en usage.", kValue,
     "refused: another door is running on this node number",
     "the BBS's node numbers, a door left running", kRefusal},
    {252, "Erreur (252) - Le casino ne peut pas sauvegarder la partie.", kNone,
     "refused before play: the visit could not be saved",
     "the file and reason named in the report: ownership and rights of the casino directory, "
     "disk space",
     kError},
    {253, "Erreur (253) - Le repertoire du casino est ouvert aux autres usagers.", kNone,
     "refused before play: the casino directory can be written by other users, and the door "
     "writes nothing there but its log",
     "the `chmod` the report gives; links other users may have left there", kError},
    {254, "Erreur (254) - Le moniteur MONITOR1.EXE n'est pas sur.", kNone,
     "the supervisor's program MONITOR1.EXE is not run",
     "it is not the door's user's or root's, or others may write it: the `chown` or `chmod` the "
     "report gives, if it is the supervisor's",
     kError},
    {260, "Erreur (260) - Le casino est plein: %d joueurs.", kValue,
     "refused: the casino is full, all 32,767 player records hold a player",
     "nothing: the daily maintenance frees the slots of players unseen for 30 days", kRefusal},
    // Unnumbered entries, known by the start of their text.
    {0, kEditorEntered, kNone, "the sysop entered the player editor", "nothing", kEvent},
    {0, kEditorRefused, kNone, "a wrong password was given for the player editor", "who typed it",
     kRefusal},
    {0, kGameChoiceOutOfRange, kNone, "a game choice out of range", kFault, kError},
};

const DoorError& entry(int number, ErrorFields fields) {
    const DoorError* e = door_error(number);
    // Every number the program logs is in the table, with the fields its text takes.
    if (e == nullptr || e->fields != fields) std::abort();
    return *e;
}

// The text with "%d" and "%s" filled in, in that order, cut to kErrorTextMax bytes.
std::string fill(const char* format, const std::string& value, const char* tag) {
    std::string text;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            text += value;
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            text += tag;
            ++p;
        } else {
            text += *p;
        }
    }
    if (text.size() > kErrorTextMax) text.resize(kErrorTextMax);
    return text;
}

}  // namespace

std::span<const DoorError> door_errors() {
    return kErrors;
}

const DoorError* door_error(int number) {
    if (number == 0) return nullptr;
    for (const DoorError& e : kErrors) {
        if (e.number == number) return &e;
    }
    return nullptr;
}

const char* logged_text(LoggedEvent event) {
    switch (event) {
        case LoggedEvent::kEditorEntered:
            return kEditorEntered;
        case LoggedEvent::kEditorRefused:
            return kEditorRefused;
        case LoggedEvent::kGameChoiceOutOfRange:
            return kGameChoiceOutOfRange;
    }
    std::abort();  // every event is above
}

std::string error_text(int number) {
    return fill(entry(number, kNone).french, "", "");
}

std::string error_text(int number, const char* tag) {
    return fill(entry(number, kTag).french, "", tag);
}

std::string error_text_with(int number, int value) {
    return fill(entry(number, kValue).french, std::to_string(value), "");
}

std::string error_text_with(int number, int value, const char* tag) {
    return fill(entry(number, kValueTag).french, std::to_string(value), tag);
}

}  // namespace data
