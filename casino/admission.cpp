// The refusals of the play-time control.
#include "casino/admission.h"

#include <cstring>
#include <string>

#include "casino/exits.h"
#include "casino/time_control.h"
#include "data/door_errors.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "platform/sysop_report.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace casino {

namespace {

// The visiting player's name without its padding.
std::string trimmed_name(const data::PlayerRecord& currentPlayer) {
    // The name field need not hold a NUL when the name fills it, so the length is bounded by the
    // field's size.
    std::string name(currentPlayer.name, strnlen(currentPlayer.name, sizeof currentPlayer.name));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // A name of nothing but spaces, or an empty one, comes back as an empty string.
    return name;
}

// A refusal by the table is the sysop's rule, not a fault: told to the sysop as a refusal
// and to the caller, before the run ends as written (exit code 0).
void tell_refusal(const data::PlayerRecord& currentPlayer, const char* first, const char* second,
                  int pause, const char* why) {
    // The sysop's report is made before anything goes to the caller, so it does not depend on the
    // writes or the pause below finishing.
    platform::sysop_report(platform::ReportKind::kRefusal,
                           std::string("refused by the play-time table CASINO.TIM: ") + why + ": " +
                               platform::printable(trimmed_name(currentPlayer), 31));
    terminal::put_string(first);
    terminal::put_string(second);
    // Gives the caller time to read the text, since fatal_exit follows as soon as this returns.
    terminal::wait_seconds(pause);
}

}  // namespace

// Turns the verdict of decide_admission into its effects. Admission is the one case that returns;
// the others tell or log their reason, then break out to the shared fatal_exit.
void apply_time_control(PlayTime& playTime, terminal::CallerInfo& callerInfo,
                        data::CasinoFiles& files, data::VisitRecords& visit,
                        const ui::ScreenStyle& screenStyle,
                        const bbs::SupervisorState& supervisor) {
    const data::PlayerRecord& currentPlayer = visit.currentPlayer;
    // There is no default case: a verdict added to Admission without a case here would end the run
    // with no reason given to the caller or the sysop.
    switch (decide_admission(playTime, callerInfo, visit)) {
        case Admission::kAdmitted:
            return;
        case Admission::kWindowClosed:
            tell_refusal(currentPlayer,
                         "Vous n'avez pas acces au niveau durant le temps de la partie.\r\n",
                         "Essayez encore plus tard.", 4,
                         "the caller's class may not play at this hour");
            break;
        case Admission::kLevelTooLow:
            tell_refusal(currentPlayer,
                         "Desolee, vous n'avez pas la securite requise pour jouer.\r\n", "", 4,
                         "the caller's security level is below the first class");
            break;
        case Admission::kTableDamaged:
            // A short table is a fault of the installation, not a rule applied to this caller, so
            // it goes through log_error with the file's full path instead of tell_refusal.
            data::log_error(
                files, visit, true, data::error_text(240).c_str(),
                platform::absolute_path("CASINO.TIM") + " is shorter than its 232 bytes");
            terminal::wait_seconds(2);
            break;
        case Admission::kDayUsedUp:
            tell_refusal(currentPlayer, "Vous avez passer le delais de la partie.\r\n",
                         "Essayez encore demain.\r\n", 4,
                         "the caller's minutes or visits of the day are used up");
            break;
        case Admission::kTooSoon:
            tell_refusal(currentPlayer,
                         "Vous n'avez pas attendu sufisament entre chaque parties.\r\n",
                         "Essayez encore plus tard.\r\n", 4,
                         "the caller came back sooner than the wait between two visits");
            break;
    }
    // Reached by every verdict but kAdmitted, after its message and pause. The files and the visit
    // are handed over here, so a case must not close them itself.
    fatal_exit(files, visit, screenStyle, supervisor);
}

}  // namespace casino
