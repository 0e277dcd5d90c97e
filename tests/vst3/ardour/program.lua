-- Ardour's headless session with the VST3 form of the class named first on a
-- track; with the engine stopped, so that no block runs, its preset of the
-- factory program labelled next is loaded, and the parameter values Ardour
-- then holds are printed, normalised by each parameter's range.
local class, folder, label = arg[1], arg[2], arg[3]

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:start(false)
local s = create_session(folder .. "/session", "session", 48000)
assert(s, "no session")
local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                true, false):front()
local p = ARDOUR.LuaAPI.new_plugin(s, class, ARDOUR.PluginType.VST3, "")
assert(not p:isnil(), "Ardour did not find " .. class)
track:add_processor_by_index(p, 0, nil, true)
local plugin = p:to_insert():plugin(0)
AudioEngine:stop(false)

local preset = plugin:preset_by_label(label)
assert(preset, "no preset " .. label)
print("preset: " .. preset.uri .. " | " .. preset.label)
assert(plugin:load_preset(preset), "the preset did not load")
print("loaded")
for i = 0, plugin:parameter_count() - 1 do
  local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  local lower, upper = d[2].lower, d[2].upper
  local value = ARDOUR.LuaAPI.get_processor_param(p, i)
  print(string.format("value %d: %.9g", i, (value - lower) / (upper - lower)))
end
close_session()
