# A ceiling is imported by "<organization_id>/<dimension>".
terraform import velmora_organization_quota.example o-1a2b3c4d/compute.vcpus
