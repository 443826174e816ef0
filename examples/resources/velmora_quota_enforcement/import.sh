# The enforcement switch is imported by "<id>".
terraform import velmora_quota_enforcement.example quota-enforcement
