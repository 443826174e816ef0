# The install has one set of ACME settings, imported by "<id>", which is
# always acm-settings.
terraform import velmora_acm_settings.example acm-settings
