# The install has one enforcement switch, imported by "<id>", which is always
# quota-enforcement.
terraform import velmora_quota_enforcement.example quota-enforcement
