# The settings are is imported by "<id>".
terraform import velmora_acm_settings.example acm-settings
