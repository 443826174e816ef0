resource "velmora_vpc" "queue" {
  name       = "queue"
  cidr_block = "10.38.0.0/16"
}

resource "velmora_subnet" "queue" {
  name   = "queue"
  vpc_id = velmora_vpc.queue.id
}

resource "velmora_asg_launch_template" "queue" {
  name = "queue"
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
}

resource "velmora_asg_auto_scaling_group" "queue" {
  name               = "queue"
  launch_template_id = velmora_asg_launch_template.queue.id
  min_size           = 0
  max_size           = 4
  subnet_ids         = [velmora_subnet.queue.id]
}

resource "velmora_asg_lifecycle_hook" "example" {
  auto_scaling_group_id     = velmora_asg_auto_scaling_group.queue.id
  name                      = "drain-connections"
  transition                = "autoscaling:EC2_INSTANCE_TERMINATING"
  heartbeat_timeout_seconds = 600
}
