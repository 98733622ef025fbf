#include "engine/audio/audio_stream_player.h"

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

AudioStreamPlayer::AudioStreamPlayer() : AudioStreamPlayer("AudioStreamPlayer") {}

AudioStreamPlayer::AudioStreamPlayer(std::string name) : Node(std::move(name)) {}

// The frame connection goes with the node: signals drop connections of freed receivers.
AudioStreamPlayer::~AudioStreamPlayer() = default;

void AudioStreamPlayer::set_stream(Ref<AudioStream> stream) {
  _voice.set_stream(std::move(stream));
}

double AudioStreamPlayer::get_stream_length() const {
  return get_stream() ? get_stream()->get_length() : 0.0;
}

void AudioStreamPlayer::set_bus(const std::string& bus) {
  _bus = bus;
  resolve_bus();
}

void AudioStreamPlayer::resolve_bus() {
  AudioServer* server = AudioServer::get_singleton();
  if (!server) return;  // resolved again at play
  int index = server->get_bus_index(_bus);
  if (index < 0) {
    log_error("Audio bus %s not found; playing on Master", _bus);
    index = 0;
  }
  _voice.set_bus(index);
}

void AudioStreamPlayer::play(double from_position) {
  if (!is_inside_tree()) {
    log_error("AudioStreamPlayer %s: playback can only happen inside the tree", get_name());
    return;
  }
  resolve_bus();
  _voice.set_held(!can_process());
  _voice.play(from_position);
}

void AudioStreamPlayer::stop() {
  _voice.stop();
}

void AudioStreamPlayer::_enter_tree() {
  _watched = get_tree();
  // Every frame, pause or not: the pause state and the end of the stream are picked up here.
  _watched->process_frame.connect(this, &AudioStreamPlayer::on_frame);
  _voice.set_held(!can_process());
  if (_autoplay) play();
}

void AudioStreamPlayer::_exit_tree() {
  if (_watched) _watched->process_frame.disconnect(this, &AudioStreamPlayer::on_frame);
  _watched = nullptr;
  _voice.stop();
}

void AudioStreamPlayer::on_frame() {
  const bool held = !can_process();
  if (held != _voice.is_held()) _voice.set_held(held);
  if (_voice.take_finished()) finished.emit();
}

}  // namespace engine
