#include "runtime/display/window_audio.hpp"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

namespace dorvan {

std::vector<int16_t> squareWave(double hz, double seconds, int rate, int16_t amplitude) {
    std::vector<int16_t> out;
    if (!(seconds > 0) || rate <= 0) return out;
    const auto n = static_cast<size_t>(std::lround(seconds * rate));
    out.resize(n, 0);
    // Below what a PC speaker can sound (or no frequency at all): silence.
    if (!(hz >= 18.2)) return out;
    for (size_t i = 0; i < n; ++i) {
        const double phase = std::fmod(static_cast<double>(i) * hz / rate, 1.0);
        out[i] = phase < 0.5 ? amplitude : static_cast<int16_t>(-amplitude);
    }
    return out;
}

namespace {

// The sound libraries write their complaints about a missing sound card to
// standard error, over the user's terminal; a silent speaker is no news.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved = ::dup(2);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        ::dup2(saved, 2);
        ::close(saved);
    }
};

}  // namespace

Speaker::Speaker() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = have.freq;
}

Speaker::~Speaker() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::tone(double hz, double seconds, double now) {
    if (device_ == 0) return;
    // A tenth of full scale: a speaker's beep, not a blast.
    auto samples = squareWave(hz, seconds, rate_, 3200);
    if (samples.empty()) return;
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(device_, 0);
    // Tones follow one another as the program sounds them.
    until_ = std::max(until_, now) + static_cast<double>(samples.size()) / rate_;
}

double Speaker::settle(double now) {
    if (device_ == 0 || until_ < 0) return INFINITY;
    // A little after the last sample, for what the device still buffers.
    const double end = until_ + 0.25;
    if (now < end) return end - now;
    SDL_PauseAudioDevice(device_, 1);
    until_ = -1;
    return INFINITY;
}

}  // namespace dorvan
