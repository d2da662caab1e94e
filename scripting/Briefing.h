#pragma once
// The briefing typed over the binocular view, a letter at a time, in real time (a letter
// every `letterPause` seconds, whatever the time scale).
//
//   TyperEffect         the first mission's fixed briefing, three sentences; each replaces
//                       the one before, and the panel closes 1 s after the last letter
//   TyperEffectLevel3   the other missions: three messages from the scene, each with its
//                       voice prompt; the last one stays until the intro ends
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"

namespace scripting {

// The first mission's briefing and the sentence ends the typing compares against.
namespace FirstBriefing {
extern const char* const kFull;
extern const char* const kEnd1;
extern const char* const kEnd2;  // begins with a space, as in the full text
extern const char* const kEnd3;
extern const char* const kMessage2;  // the scene default of message2 (no leading space)
}  // namespace FirstBriefing

class TyperEffect : public platform::Component {
    KV_COMPONENT(TyperEffect)
  public:
    float letterPause = 0.2f;
    platform::SoundRef sound;  // unused: the typing sound is its own object
    std::string textAdded;
    platform::Ref<platform::Text> AllText;
    platform::Ref<platform::GameObject> canvas;  // closed 1 s after the last letter
    std::string message, message2 = FirstBriefing::kMessage2, message3 = FirstBriefing::kEnd3;

    static void describe(platform::ClassBuilder<TyperEffect>& c);

    void start() override;
    void offit();

  private:
    platform::Routine typeText();
    void show();
};

class TyperEffectLevel3 : public platform::Component {
    KV_COMPONENT(TyperEffectLevel3)
  public:
    float letterPause = 0.2f;
    platform::SoundRef sound;  // unused
    std::string textAdded;
    platform::Ref<platform::Text> AllText;
    platform::Ref<platform::GameObject> canvas;
    std::string message, message1, message2, message3;
    float giveControlTimer = 1;                         // unused
    platform::Ref<platform::GameObject> TypingSoundGO;  // unused
    platform::Ref<platform::GameObject> MusicBGBinocularAnim;
    platform::Ref<platform::GameObject> BGEnvSoundGO;  // unused
    float stopTimerTyperMsgEnd = 1;  // seconds a finished message stays before the next
    std::vector<platform::Ref<platform::GameObject>> voicePrompts;  // one per message

    static void describe(platform::ClassBuilder<TyperEffectLevel3>& c);

    void start() override;
    void starttypingSound();
    void CallAgain();
    void offit();

  private:
    platform::Routine typeText();
    void show();
    void playPrompt(size_t index);
    int vpNum_ = 1;
};

}  // namespace scripting
