// Ids of the texts that code shows in the player's language; each number is its catalogue line.
#pragma once

#include <cstdint>

enum class TextMessage : int32_t {
    crystalTask = 0,
    crystalCommentLeft = 1,
    noInternet = 2,
    crystallWaits = 3,
    Play10min = 4,
    left = 5,
    min = 6,
    TaskCompleted = 7,
    taskTimePlayCompletedText = 8,
    play20Games = 9,
    gamesToPlayLeft = 10,
    taskCompletedCountPlay = 11,
    taskDayPlay_play5daysAndGetBonus = 12,
    taskDayPlay_DaysLeft = 13,
    taskDayPlay_TaskCompleted = 14,
    taskCrystalFound = 15,
    crystalsHave = 16,
    crystalsNeed = 17,
    notEnoughMoney = 18,
    notEnoughCrystals = 19,
    price = 20,
    GetFree = 21,
    collect100Keys = 22,
    keysHave = 23,
    of = 24,
    TaskFreeTrellik = 25,
    Attention = 26,
    Saveyourscore = 27,
    Andcontinue = 28,
    quitQuestion = 29,
    yes = 30,
    no = 31,
    progressNotSaved = 32,
    hintChangeLane = 33,
    hintJump = 34,
    hintRoll = 35,
};

// The highest id: a catalogue line past it is no text of the game. New ids go last, and move this.
inline constexpr TextMessage kLastTextMessage = TextMessage::hintRoll;
