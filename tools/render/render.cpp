/*
 * Carries out the command from arguments to finished files. run parses and calls execute, and
 * turns exceptions into one message line and an exit status. execute loads the plug-in, configures
 * an instance, then passes the input through it block by block, with a second set of instances
 * recording gains if a plot is wanted. Audio and plot are written to pending files and committed
 * only after the whole input has been processed, so the order of close, commit and warnings at the
 * end matters.
 */
#include "render.h"

#include <cstdio>
#include <new>
#include <ostream>

#include "audio_file.h"
#include "demo_signal.h"
#include "gain_probes.h"
#include "instance.h"
#include "module_search.h"
#include "identity.h"
#include "output_formats.h"
#include "parameter_values.h"
#include "preset_options.h"
#include "report.h"

namespace render {

namespace {

std::string demoOutputName(OutputFormat format) {
  return std::string("orbivane-demo") + outputFormatRow(format).suffixes[0];
}

// Checked before anything is written: a render must never replace its input.
void refuseOverwritingInput(const std::string& input, const std::string& path, const char* what) {
  if (!input.empty() && sameFile(input, path))
    throw Failure(std::string("the ") + what + " " + quoted(path) + " is the input " + quoted(input) +
                      "; choose another file",
                  kUsageExit);
}

}  // namespace

RenderResult execute(const Options& options, std::ostream& out, std::ostream& err, bool showProgress) {
  // Without an input there are two cases: --list or --save-preset makes it listOnly, where nothing
  // is rendered, and otherwise the demo runs. With an input both are false, and a listing or
  // preset is made on the way to the render.
  const bool demo = options.input.empty() && !options.list && options.savePreset.empty();
  const bool listOnly = options.input.empty() && !demo;
  const std::string outputPath = demo ? demoOutputName(options.format) : options.output;
  const std::string plotPath = demo && options.plot.empty() ? "orbivane-demo.svg" : options.plot;

  refuseOverwritingInput(options.input, outputPath, "output");
  if (!plotPath.empty()) refuseOverwritingInput(options.input, plotPath, "plot");

  const std::string modulePath = options.plugin.empty() ? defaultModule() : orbivane::findModule(options.plugin);
  const std::unique_ptr<vsthost::Module> module = loadModule(modulePath);
  Instance renderer(*module);
  const AEffect* effect = renderer.plugin().effect();
  // The loop below passes two input and two output buffers, and the writer is opened for two
  // channels.
  if (effect->numInputs != 2 || effect->numOutputs != 2)
    throw Failure("plug-in " + quoted(modulePath) + " has " + std::to_string(effect->numInputs) + " inputs and " +
                  std::to_string(effect->numOutputs) + " outputs; a stereo effect is needed");
  // Program 0 is let through even for a plug-in without programs, because it is the default and
  // configure then selects none. Numbers in the message count from 1, as on the command line.
  if (options.program > 0 && options.program >= effect->numPrograms)
    throw Failure("program " + std::to_string(options.program + 1) + " does not exist (1 to " +
                      std::to_string(effect->numPrograms) + ")",
                  kUsageExit);
  std::vector<Setting> settings;
  if (!options.preset.empty()) settings = presetSettings(renderer.plugin(), options.preset);
  // Appended after the preset's values. configure applies the list in order, so for a parameter in
  // both, the --set value wins.
  for (const Setting& s : resolveSettings(renderer.plugin(), options.settings)) settings.push_back(s);
  // Fetched now because the plot title needs it after renderer.close().
  const std::string effectName = renderer.plugin().effectName();

  RenderResult result;
  if (listOnly) {
    // No source exists to give a sample rate, so the demo's is used. configure must come before
    // the preset and the listing, which show the values it sets; processing is never started on
    // this path.
    renderer.configure(static_cast<float>(kDemoSampleRate), options.blockSize, options.program, settings,
                       options.tempo, options.startBeats);
    if (!options.savePreset.empty())
      savePreset(renderer.plugin(), options.savePreset, options.force, options.quiet, out);
    if (options.list) values::printListing(*module, renderer.plugin(), out);
    renderer.close();
    return result;
  }

  const std::unique_ptr<AudioSource> source = demo ? demoSignal() : openAudioFile(options.input);
  const int rate = source->sampleRate();  // Hz
  const int block = options.blockSize;    // frames
  result.sampleRate = rate;
  // Waits for the source to be open, since the rate comes from it.
  renderer.configure(static_cast<float>(rate), block, options.program, settings, options.tempo, options.startBeats);
  if (!options.savePreset.empty()) savePreset(renderer.plugin(), options.savePreset, options.force, options.quiet, out);
  if (options.list) values::printListing(*module, renderer.plugin(), out);

  PendingFile output(outputPath, "output");
  std::unique_ptr<PendingFile> plotFile;
  if (!plotPath.empty()) plotFile.reset(new PendingFile(plotPath, "plot"));
  // Declared after output, so on an exception the writer is destroyed before the file it was
  // given.
  AudioFileWriter writer(output, options.format, rate, 2);

  std::unique_ptr<GainProbes> probes;
  // Probes exist only when a plot is drawn; they get the same rate and settings as the renderer,
  // so that the curves belong to this render.
  if (plotFile)
    probes.reset(new GainProbes(*module, options, static_cast<float>(rate), settings,
                                vsthost::parameterIndex(renderer.plugin(), "Dry/Wet")));

  std::vector<float> interleavedIn(static_cast<size_t>(block) * static_cast<size_t>(source->channels()));
  std::vector<float> interleavedOut(static_cast<size_t>(block) * 2);
  StereoBuffer in(block), processed(block);

  renderer.start();
  if (probes) probes->start();
  Progress progress(err, showProgress && !options.quiet, source->frames(), rate);
  for (;;) {
    // The last block may be short: with 1000 frames and blocks of 512, full reads give 512, then
    // 488, then 0, which ends the loop. Everything below therefore uses frames, not block.
    const int frames = static_cast<int>(source->read(interleavedIn.data(), block));
    if (frames <= 0) break;
    for (int i = 0; i < frames; ++i) {
      // Mono is copied to both sides. The other branch steps by two samples a frame, so it relies
      // on the source having exactly two channels.
      if (source->channels() == 1) {
        in.left[i] = in.right[i] = interleavedIn[i];
      } else {
        in.left[i] = interleavedIn[2 * i];
        in.right[i] = interleavedIn[2 * i + 1];
      }
    }
    renderer.process(in.pointers, processed.pointers, frames);
    // Given the same frame count as the renderer, so the plot's time axis keeps step with the
    // audio.
    if (probes) probes->process(frames, &result.plot);
    for (int i = 0; i < frames; ++i) {
      interleavedOut[2 * i] = processed.left[i];
      interleavedOut[2 * i + 1] = processed.right[i];
    }
    writer.write(interleavedOut.data(), frames);
    result.frames += frames;
    progress.update(result.frames);
  }
  renderer.close();
  if (probes) probes->close();
  // Has to be closed before output.commit() below, so that the file is complete when it is
  // committed.
  writer.close();

  if (plotFile) {
    PlotLabels labels;
    labels.title = "Pan position and channel gains";
    if (!effectName.empty()) labels.title = effectName + ": pan position and channel gains";
    char subtitle[256];
    // snprintf cuts a long source name to fit the array; the settings are added afterwards to a
    // std::string and are not cut.
    std::snprintf(subtitle, sizeof(subtitle), "%s, %d Hz, %.2f s, program %d", baseName(source->name()).c_str(),
                  rate, static_cast<double>(result.frames) / rate, options.program + 1);
    labels.subtitle = subtitle;
    for (const std::string& s : options.settings) labels.subtitle += ", " + s;
    plotFile->writeAll(plotSvg(result.plot, rate, labels));
  }

  // The audio goes first. If the plot then cannot be committed, the audio is withdrawn again and
  // the error passed on, so one file does not appear without the other.
  output.commit();
  if (plotFile) {
    try {
      plotFile->commit();
    } catch (...) {
      output.removeCommitted();
      throw;
    }
  }
  // The second pointer is null when there is no plot. These warnings, like those below, are
  // printed even with --quiet.
  for (const PendingFile* file : {&output, plotFile.get()})
    if (file && file->otherLinks() > 0)
      err << "orbivane-render: warning: " << files::otherLinksNote(file->path(), file->otherLinks()) << "\n";
  if (writer.clippedSamples() > 0)
    err << "orbivane-render: warning: " << writer.clippedSamples() << " samples beyond full scale were clipped in "
        << quoted(outputPath) << " (--format wav32f keeps them)\n";
  const int64_t announced = source->announcedFrames();
  // Says, for example, that 40000 of 48000 announced frames were read; the render still counts as
  // a success.
  if (announced > result.frames)
    err << "orbivane-render: warning: input " << quoted(source->name()) << " ends early: " << result.frames
        << " of the " << announced << " frames its header announces were read\n";
  if (!options.quiet) out << writtenLine(outputPath, options.format, result.frames, rate, plotPath);
  return result;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progress) {
  std::string message;
  // Stands for out of memory and other standard exceptions; a Failure replaces it with its own
  // code. Failure and bad_alloc must be caught before std::exception, their base, or their
  // handlers would never be reached.
  int status = kFailureExit;
  try {
    const Options options = parseArguments(args);
    if (options.help) {
      out << usage();
      return 0;
    }
    if (options.version) {
      out << "orbivane-render " << contract::kVersionString << "\n";
      return 0;
    }
    execute(options, out, err, progress);
    return 0;
  } catch (const Failure& failure) {
    message = failure.what();
    status = failure.exitCode;
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  }
  // Messages can contain file names, and those can contain line breaks; replacing them keeps the
  // report to one line.
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  err << "orbivane-render: " << message << std::endl;
  return status;
}

}  // namespace render
