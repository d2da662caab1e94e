// The audio callback's cost: mixing N voices into one 512-frame device buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"

static void BM_MixVoices(benchmark::State& state) {
    platform::AudioClip clip;
    clip.name = "noise";
    // One second of repeatable noise between -1 and 0.999; sample 1 is 1919 / 1000 - 1 = 0.919.
    for (int i = 0; i < platform::kAudioSampleRate; ++i)
        clip.samples.push_back(((i * 7919) % 2000) / 1000.0f - 1);
    platform::Mixer mixer;
    for (int v = 0; v < state.range(0); ++v) {
        platform::MixerCommand c;
        c.kind = platform::MixerCommand::Play;
        c.id = static_cast<platform::VoiceId>(v + 1);
        c.clip = &clip;
        // Varies the voices: the second value cycles through -1, -0.6, -0.2, 0.2 and 0.6, and the
        // third climbs from 0.9 to 1.53 at the 64th.
        c.params = {0.5f, (v % 5) / 2.5f - 1, 0.9f + 0.01f * v, true};
        mixer.apply(c);
    }
    // Two floats for each of the 512 frames.
    std::vector<float> out(2 * 512);
    for (auto _ : state) {
        mixer.mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(16)->Arg(64);
