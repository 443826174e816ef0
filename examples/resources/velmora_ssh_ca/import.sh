# A project has one SSH certificate authority, imported by its project,
# "<project_id>".
terraform import velmora_ssh_ca.example p-web
