// A template's questions put to the user through the host's input box.
#pragma once

#include "creation/question_answers.h"

namespace seedcraft {

// The input box the host handed over to the init calls, wide preferred;
// none when the host gave neither.
AskUser HostAsker();

// The host's Yes/No box, titled with the file's name, before a file the host
// did not ask about is replaced; none when the host gave no box.
ConfirmReplace HostReplaceConfirmer();

}  // namespace seedcraft
