-- Ardour's headless session (tests/common/ardour_export.lua, its path given
-- last): a stereo track whose input is held constant, through the VST3 form
-- of the class named first, with the parameters given next (plain values as
-- Ardour shows them, by index), exported as 32-bit float WAV. Prints the
-- plug-in's identity and parameters.
local class, folder, seconds, rate = arg[1], arg[2], tonumber(arg[3]), tonumber(arg[4])
local settings = {}
for value in string.gmatch(arg[5] or "", "[^,]+") do settings[#settings + 1] = tonumber(value) end
dofile(arg[6])

local s, p = orbivane_session(folder, rate, ARDOUR.PluginType.VST3, class)
local plugin = p:to_insert():plugin(0)
print("plugin: " .. plugin:name() .. " | maker: " .. plugin:maker() .. " | parameters: " .. plugin:parameter_count())
for i = 0, plugin:parameter_count() - 1 do
  local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  print(string.format("parameter %d: %s | %g .. %g | default %g", i, plugin:parameter_label(i), d[2].lower,
                      d[2].upper, d[2].normal))
end
for i, value in ipairs(settings) do ARDOUR.LuaAPI.set_processor_param(p, i - 1, value) end

orbivane_export(s, folder, "ardour", seconds * rate)
close_session()
