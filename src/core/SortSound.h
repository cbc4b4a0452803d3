// The access sound: every sounded item value becomes a short tone.
#ifndef QUORVEX_SORTSOUND_H
#define QUORVEX_SORTSOUND_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/thread.h>

#include "SortArray.h"

// One sounding tone, on the time axis of the renderer's sample clock.
struct ToneVoice
{
    double frequency;      // Hz
    uint64_t start_sample; // first sample of the tone
    uint64_t end_sample;   // one past its last sample: start_sample + length
    uint64_t length;       // in samples
};

// The output stream's format: 44100 samples per second, one channel.
constexpr double SOUND_SAMPLE_RATE = 44100.0;
// The voice list never grows beyond this; afterwards voices are reused.
constexpr size_t MAX_VOICES = 512;
// No output sample exceeds this magnitude.
constexpr int SOUND_CLAMP = 32200;

// The tone's shape, as pure functions. x is the position within the tone
// (0 at its start, towards 1 at its end); p is the phase within one period,
// in [0, 1).
double ToneEnvelope(double x);
double ToneTriangle(double p);
// The value of a voice r samples after its start, before mixing.
double ToneSample(const ToneVoice& voice, double r);

// Adds the voice's samples first to last - 1 of the buffer that begins at
// sample clock T to W: W[j] += ToneSample(voice, T + j - start), exactly.
void SoundMixVoice(const ToneVoice& voice, uint64_t T, uint64_t first, uint64_t last, double* W);

// Mixes the sound taps of one or more runs into one output stream: every
// value a run sounded becomes a tone whose pitch follows the value (scaled by
// the largest value of the run's array) and whose length is the run's delay
// times its sustain. Used by one thread at a time (the audio device's
// callback, a video's recorder), and by Reset while that thread is held off.
class SoundRenderer
{
public:
    // A run to mix, with the largest value of its array.
    struct Source
    {
        SortRun* run;
        int32_t max_value;
    };

    // Forgets every voice and restarts the sample clock; the runs' pending
    // values and the level stay. Called while the audio device is paused.
    void Reset();

    // Fills one buffer of len bytes with signed 16-bit little-endian mono
    // samples: the runs' pending values become voices, the live voices are
    // mixed, levelled and limited. With no run's sound on, the buffer is
    // silence and the clock stands still. A run's tap lock is held only to
    // take its pending values, so a worker sounding a value waits for no more
    // than one append.
    void Render(const Source* sources, size_t count, uint8_t* stream, int len);
    void Render(SortRun& run, int32_t max_value, uint8_t* stream, int len)
    {
        const Source source{&run, max_value};
        Render(&source, 1, stream, len);
    }

    // Turns sounded values into voices of `length` samples starting in the
    // buffer of n samples that begins at sample clock T, the i-th of count at
    // T + i * (n / count); each one takes the first voice finished by T, else
    // the one that started first once the list is full, else a new entry.
    void PlaceVoices(const uint32_t* values, size_t count, int32_t max_value, uint64_t length, uint64_t T,
                     int n);

    // The state, open to tests: the voices, the samples rendered since the
    // last Reset, and the mixer's running normalisation level.
    std::vector<ToneVoice> voices;
    uint64_t sample_clock = 0;
    double output_level = 1.0;

private:
    // Held for a whole buffer and by Reset: pausing the audio device does not
    // wait for a buffer already being rendered, so a reset right after a
    // pause could otherwise meet one. No run's thread ever takes it.
    wxMutex m_render_lock;
    // The values taken from a run's tap (they trade their storage with the
    // tap, so neither is reallocated once grown), and the mix.
    std::vector<uint32_t> m_taken;
    std::vector<double> m_mix;
    std::vector<uint8_t> m_on; // which sources' sound was on for this buffer
};

// The length in samples of the tones of a run at this delay and sustain.
uint64_t ToneLength(double delay_ms, double sustain);

#endif
