/*
 * Holds the message for a start that finds Kelmora already running but gets no answer from it, as
 * one Wording with the Vietnamese text first and the English second.
 */
#pragma once

#include "shared/Wording.h"

// The texts the start-up composes itself.
namespace AppTexts {

inline const Wording NoAnswer{
    QStringLiteral("Kelmora đang chạy nhưng chưa trả lời.\n\n"
                   "Hãy đợi một lát rồi chuyển sang cửa sổ Kelmora đang mở; nếu nó không còn phản hồi, "
                   "hãy đóng nó rồi mở lại Kelmora."),
    QStringLiteral("Kelmora is already running but does not answer.\n\n"
                   "Wait a moment and switch to the open Kelmora window; if it no longer responds, close it "
                   "and start Kelmora again.")};

} // namespace AppTexts
