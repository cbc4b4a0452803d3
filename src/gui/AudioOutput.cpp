/*
 * Drives one SDL audio device whose callback thread calls Mix: Mix gathers the window's run and
 * the race's sources under m_lock into m_mix and renders them. The other methods only change the
 * heard flags and pause or resume the device when the device's playing state changes.
 */
#include "AudioOutput.h"

#include <cstring>

#include <SDL.h>

namespace {

void Callback(void* udata, uint8_t* stream, int len)
{
    static_cast<AudioOutput*>(udata)->Mix(stream, len);
}

} // namespace

AudioOutput::AudioOutput()
{
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    wanted.freq = 44100;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 1;
    wanted.samples = 4096;
    wanted.callback = Callback;
    wanted.userdata = this;
    // A null obtained spec makes SDL convert to the wanted format itself, so Mix always fills
    // 16-bit mono samples.
    m_ok = SDL_OpenAudio(&wanted, nullptr) >= 0;
    if (!m_ok) m_error = SDL_GetError();
}

AudioOutput::~AudioOutput()
{
    // also after a failed open: the audio library then starts afresh, with
    // the driver named at the next open
    SDL_CloseAudio();
}

void AudioOutput::SetWindowArray(SortArray* items)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_items = items;
}

void AudioOutput::SetWindowHeard(bool heard)
{
    if (heard) {
        // the renderer starts afresh before the device calls back
        m_renderer.Reset();
        SDL_PauseAudio(0);
    }
    else if (!m_race_heard) {
        SDL_PauseAudio(1);
    }
    m_window_heard = heard;
}

void AudioOutput::SetRace(const std::vector<SoundRenderer::Source>& sources, bool heard)
{
    // Whether the device played before this change, so that Play resumes or pauses it only when
    // that state flips.
    const bool before = m_race_heard || m_window_heard;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_race = sources;
    }
    // A race is never counted as heard when the device failed to open, so the device is then never
    // unpaused for it.
    m_race_heard = heard && m_ok;
    Play(before);
}

void AudioOutput::Play(bool before)
{
    const bool after = m_race_heard || m_window_heard;
    if (after && !before) {
        // The renderer is reset before unpausing, so the first callback renders from a fresh
        // state.
        m_renderer.Reset();
        SDL_PauseAudio(0);
    }
    else if (!after && before) {
        SDL_PauseAudio(1);
    }
}

void AudioOutput::Mix(uint8_t* stream, int len)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mix.clear();
    if (m_items) m_mix.push_back(SoundRenderer::Source{&m_items->run(), m_items->m_max_value});
    m_mix.insert(m_mix.end(), m_race.begin(), m_race.end());
    m_renderer.Render(m_mix.data(), m_mix.size(), stream, len);
}
