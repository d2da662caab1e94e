/*
 * Types the briefing into a text element one letter at a time, holding while an ad is showing and
 * pacing itself in real seconds. TyperEffect types one fixed text in a single routine and starts
 * the display afresh whenever the typed part equals one of the end strings. TyperEffectLevel3
 * types one message per routine; each finished message picks the next and schedules CallAgain,
 * which clears the display and starts a new routine. In both, textAdded is the shown text as well
 * as the progress marker, so it has to be empty when a passage begins.
 */
#include "scripting/Briefing.h"

#include "game/MissionState.h"
#include "platform/core/World.h"
#include "scripting/ScriptingCommon.h"

namespace scripting {

namespace FirstBriefing {
// kFull has to be exactly kEnd1, kEnd2 and kEnd3 joined, down to the space that opens kEnd2 and
// the missing one before kEnd3. One differing character and typeText never finds the end of that
// passage, and the canvas is not closed.
const char* const kEnd1 =
    "Officer, you are going to approach the area from the north. In this mission north side "
    "security post of "
    "the enemy camp has to be cleared for an easy security breach.";
const char* const kEnd2 =
    " Two guards standing and talking to each other, One sitting on ground busy in work, One "
    "standing back "
    "towards sniper, & One patrolling at small distance.";
const char* const kEnd3 =
    "The enemy isn't aware of your presence so take your first shot carefully. Good Luck!";
const char* const kMessage2 =
    "Two guards standing and talking to each other, One sitting on ground busy in work, One "
    "standing back "
    "towards sniper, & One patrolling at small distance.";
const char* const kFull =
    "Officer, you are going to approach the area from the north. In this mission north side "
    "security post of "
    "the enemy camp has to be cleared for an easy security breach. Two guards standing and talking "
    "to each "
    "other, One sitting on ground busy in work, One standing back towards sniper, & One patrolling "
    "at small "
    "distance.The enemy isn't aware of your presence so take your first shot carefully. Good Luck!";
}  // namespace FirstBriefing

// --- TyperEffect -----------------------------------------------------------------------------

void TyperEffect::describe(platform::ClassBuilder<TyperEffect>& c) {
    c.field("letterPause", &TyperEffect::letterPause)
        .field("sound", &TyperEffect::sound)
        .field("textAdded", &TyperEffect::textAdded)
        .field("AllText", &TyperEffect::AllText)
        .field("canvas", &TyperEffect::canvas)
        .field("message", &TyperEffect::message)
        .field("message2", &TyperEffect::message2)
        .field("message3", &TyperEffect::message3)
        .op("offit", &TyperEffect::offit);
}

void TyperEffect::start() {
    message = FirstBriefing::kFull;  // whatever the scene holds
    startRoutine(typeText());
}

void TyperEffect::show() {
    if (auto* t = AllText.get()) t->setText(textAdded);
}

platform::Routine TyperEffect::typeText() {
    world().log().info("called");
    const std::string letters = message;  // later changes of `message` do not reach this run
    for (char ch : letters) {
        // An ad over the mission: the briefing waits for it, and not a letter is lost.
        while (game::adShowing(world())) co_await platform::WaitFrame{};
        textAdded += ch;
        show();
        // show() ran before this, so the finished passage stays on screen until the next letter
        // replaces it.
        if (textAdded == FirstBriefing::kEnd1) {
            message = message2;
            textAdded.clear();
        }
        if (textAdded == FirstBriefing::kEnd2) {
            message = message3;
            textAdded.clear();
        }
        if (textAdded == FirstBriefing::kEnd3) {
            textAdded.clear();
            message.clear();
            // Only the end of the third passage closes the canvas, a moment later so that its last
            // words can be read.
            invoke("offit", 1);
        }
        // Gives every letter at least one frame, even with a letterPause of zero.
        co_await platform::WaitFrame{};
        co_await platform::WaitRealSeconds{letterPause};
    }
}

void TyperEffect::offit() {
    setActive(canvas, false);
}

// --- TyperEffectLevel3 -----------------------------------------------------------------------

void TyperEffectLevel3::describe(platform::ClassBuilder<TyperEffectLevel3>& c) {
    c.field("letterPause", &TyperEffectLevel3::letterPause)
        .field("sound", &TyperEffectLevel3::sound)
        .field("textAdded", &TyperEffectLevel3::textAdded)
        .field("AllText", &TyperEffectLevel3::AllText)
        .field("canvas", &TyperEffectLevel3::canvas)
        .field("message", &TyperEffectLevel3::message)
        .field("message1", &TyperEffectLevel3::message1)
        .field("message2", &TyperEffectLevel3::message2)
        .field("message3", &TyperEffectLevel3::message3)
        .field("giveControlTimer", &TyperEffectLevel3::giveControlTimer)
        .field("TypingSoundGO", &TyperEffectLevel3::TypingSoundGO)
        .field("MusicBGBinocularAnim", &TyperEffectLevel3::MusicBGBinocularAnim)
        .field("BGEnvSoundGO", &TyperEffectLevel3::BGEnvSoundGO)
        .field("stopTimerTyperMsgEnd", &TyperEffectLevel3::stopTimerTyperMsgEnd)
        .field("voicePrompts", &TyperEffectLevel3::voicePrompts)
        .op("starttypingSound", &TyperEffectLevel3::starttypingSound)
        .op("CallAgain", &TyperEffectLevel3::CallAgain)
        .op("offit", &TyperEffectLevel3::offit);
}

void TyperEffectLevel3::start() {
    // Must come before the routine starts, because typeText copies message and types that copy.
    message = message1;
    startRoutine(typeText());
    invoke("starttypingSound", 0.4);
    world().time().timeScale = 1;
}

void TyperEffectLevel3::show() {
    if (auto* t = AllText.get()) t->setText(textAdded);
}

platform::Routine TyperEffectLevel3::typeText() {
    const std::string letters = message;
    // Goes byte by byte, so a character outside ASCII is shown incomplete until its last byte
    // arrives.
    for (char ch : letters) {
        // An ad over the mission: the briefing waits for it, and not a letter is lost.
        while (game::adShowing(world())) co_await platform::WaitFrame{};
        textAdded += ch;
        show();
        // The three messages must differ, and none may be the beginning of another: if message2
        // began with message1, typing it would match here halfway and schedule an extra CallAgain.
        // An empty message types nothing, so the chain stops at it.
        if (textAdded == message1) {
            message = message2;
            invoke("CallAgain", stopTimerTyperMsgEnd);
        }
        if (textAdded == message2) {
            message = message3;
            invoke("CallAgain", stopTimerTyperMsgEnd);
            world().log().info("ithy aa gya");
        }
        // Nothing more is scheduled after the last message; it stays on screen until offit is run.
        if (textAdded == message3) {
            world().log().info("ithy aa gya");
            message.clear();
        }
        co_await platform::WaitRealSeconds{letterPause};
    }
}

void TyperEffectLevel3::playPrompt(size_t index) {
    // The list may hold fewer prompts than there are calls; the surplus calls are silent.
    if (soundOn(world()) && index < voicePrompts.size()) setActive(voicePrompts[index], true);
}

void TyperEffectLevel3::starttypingSound() {
    playPrompt(0);
    if (musicOn(world())) setActive(MusicBGBinocularAnim, true);
}

void TyperEffectLevel3::CallAgain() {
    // Cleared before the new routine, or its letters would be added to the old message and match
    // none of the three.
    textAdded.clear();
    // A negative vpNum_ makes a call pass without a prompt, while the count still moves on.
    if (vpNum_ >= 0) playPrompt(static_cast<size_t>(vpNum_));
    vpNum_ += 1;
    if (musicOn(world())) setActive(MusicBGBinocularAnim, true);
    startRoutine(typeText());
}

void TyperEffectLevel3::offit() {
    setActive(canvas, false);
}

}  // namespace scripting
