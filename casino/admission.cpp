// The refusals of the play-time control.
#include "casino/admission.h"

#include "casino/exits.h"
#include "casino/time_control.h"
#include "data/error_log.h"
#include "platform/sysop_report.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace {

[[noreturn]] void refuse(const char* first, const char* second, int pause) {
    put_string(first);
    put_string(second);
    wait_seconds(pause);
    fatal_exit();
}

}  // namespace

void apply_time_control() {
    switch (decide_admission()) {
        case Admission::kWindowClosed:
            refuse("Vous n'avez pas acces au niveau durant le temps de la partie.\r\n",
                   "Essayez encore plus tard.", 4);
        case Admission::kLevelTooLow:
            refuse("Desolee, vous n'avez pas la securite requise pour jouer.\r\n", "", 4);
        case Admission::kTableDamaged:
            log_error(1, "Erreur (240) - Erreur de control du temps",
                      platform::absolute_path("CASINO.TIM") + " is shorter than its 232 bytes");
            wait_seconds(2);
            fatal_exit();
        case Admission::kDayUsedUp:
            refuse("Vous avez passer le delais de la partie.\r\n", "Essayez encore demain.\r\n", 4);
        case Admission::kTooSoon:
            refuse("Vous n'avez pas attendu sufisament entre chaque parties.\r\n",
                   "Essayez encore plus tard.\r\n", 4);
        case Admission::kAdmitted:
            break;
    }
}
